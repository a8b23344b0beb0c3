#include "records/records_report.h"

#include "records/records_texts.h"
#include "records/records_view.h"
#include "records_css.h"
#include "records_js.h"
#include "report_start_js.h"
#include "shared/log_file_io.h"

#include <limits>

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

// A name in the page's own text (the title).
std::string html_text(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Read as the logger reads it: only a regular file, no link followed, no
// wait on a FIFO in its place.
relko::SessionLogReading read_log_file(const std::filesystem::path& log_file, relko::LogDay today) {
    const std::optional<std::string> csv =
        relko::log_io::read_file(log_file, 0, std::numeric_limits<std::size_t>::max());
    return read_records(csv.value_or(std::string()), today);
}

}  // namespace

std::string records_report_html(std::string_view view_json, std::string_view player) {
    std::string html;
    html += "<!doctype html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n";
    // A file a carer opens, prints or sends on: it runs only its own two
    // scripts and shows only its own styles, whatever a log put in it, and
    // asks for nothing.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; ";
    html += "script-src 'sha256-";
    html += RECORDS_JS_SHA256;
    html += "' 'sha256-";
    html += REPORT_START_JS_SHA256;
    html += "'; style-src 'sha256-";
    html += RECORDS_CSS_SHA256;
    html += "'; img-src data:; base-uri 'none'; form-action 'none'\">\n";
    html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    html += "<title>";
    html += html_text(records_title(player));
    // Each inline text exactly as its hash was taken.
    html += "</title>\n<style>";
    html += RECORDS_CSS;
    html += "</style>\n</head>\n<body class=\"records-report\">\n";
    html += "<main id=\"records\" class=\"records\"></main>\n";
    // The data as a JSON block: not run, read by the last script.
    html += "<script type=\"application/json\" id=\"records-data\">";
    html += script_safe(view_json);
    html += "</script>\n<script>";
    html += RECORDS_JS;
    html += "</script>\n<script>";
    html += REPORT_START_JS;
    html += "</script>\n</body>\n</html>\n";
    return html;
}

DesktopRecords open_desktop_records(const std::filesystem::path& log_file, relko::LogDay today,
                                    std::string_view player,
                                    const std::vector<PlayerLog>& everyone) {
    DesktopRecords records;
    records.reading = read_log_file(log_file, today);
    records.sentence = records_sentence(records.reading);
    records.bars = last_session_bars(records.reading.summary, RECORDS_BAR_SESSIONS);
    const std::filesystem::path report = log_file.parent_path() / records_text::REPORT_FILE;
    // Written as the logger writes its journal: a new file beside it,
    // flushed, then renamed over; a link in its place is replaced, never
    // followed.
    std::vector<EveryoneLine> lines;
    for (const PlayerLog& other : everyone) {
        lines.push_back({other.name, read_log_file(other.log_file, today)});
        records.everyone.push_back(everyone_row(lines.back()));
    }
    const std::string html = records_report_html(
        records_view_json(records.reading, RecordsTotals::included, player, lines), player);
    if (relko::log_io::replace_file(report, html).ok()) {
        records.report = report;
    }
    return records;
}

}  // namespace boramnip
