#include "records/records_report.h"

#include "records/records_texts.h"
#include "records/records_view.h"
#include "records_css.h"
#include "records_js.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace boramnip {

namespace {

// Inside a <script> element the text must not close the element early.
std::string script_safe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
            out += "<\\/";
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Only a regular file in the log's place is read: opening a FIFO would wait
// for a writer for ever, and reading a folder fails (the C++ library then
// throws from the read).
std::optional<std::string> read_whole(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular) {
        return std::nullopt;
    }
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string records_report_html(std::string_view view_json) {
    std::string html;
    html += "<!doctype html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>";
    html += records_text::TITLE;
    html += "</title>\n<style>\n";
    html += RECORDS_CSS;
    html += "</style>\n</head>\n<body class=\"records-report\">\n";
    html += "<main id=\"records\" class=\"records\"></main>\n<script>\n";
    html += RECORDS_JS;
    html += "</script>\n<script>\nBoramnipRecords.render(document.getElementById('records'), ";
    html += script_safe(view_json);
    html += ", {report: true});\n</script>\n</body>\n</html>\n";
    return html;
}

bool write_file_atomically(const std::filesystem::path& file, std::string_view html) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(html.data(), static_cast<std::streamsize>(html.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

DesktopRecords open_desktop_records(const std::filesystem::path& log_file, relko::LogDay today) {
    DesktopRecords records;
    const std::optional<std::string> csv = read_whole(log_file);
    records.reading = read_records(csv.value_or(std::string()), today);
    records.sentence = records_sentence(records.reading);
    records.bars = last_session_bars(records.reading.summary, RECORDS_BAR_SESSIONS);
    const std::filesystem::path report = log_file.parent_path() / records_text::REPORT_FILE;
    if (write_file_atomically(report, records_report_html(records_view_json(records.reading)))) {
        records.report = report;
    }
    return records;
}

}  // namespace boramnip
