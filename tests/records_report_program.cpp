// Writes the desktop build's records report beside a log, as opening the
// records screen does, and prints the screen's sentence and the report's
// path: for the test that opens the report in a browser.
//   records_report_program LOG_FILE YYYY-MM-DD [PLAYER [NAME=LOG_FILE ...]]
// PLAYER names whose records they are; each NAME=LOG_FILE is a line of the
// report's "모두 보기".
#include "records/records_report.h"
#include "shared/session_log_reader.h"

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr
            << "usage: records_report_program LOG_FILE YYYY-MM-DD [PLAYER [NAME=LOG_FILE ...]]\n";
        return 2;
    }
    const auto today = relko::parse_log_time(std::string(argv[2]) + "T00:00:00");
    if (!today) {
        std::cerr << "not a date: " << argv[2] << "\n";
        return 2;
    }
    const std::string player = argc > 3 ? argv[3] : "";
    std::vector<boramnip::PlayerLog> everyone;
    for (int i = 4; i < argc; ++i) {
        const std::string line = argv[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            std::cerr << "not NAME=LOG_FILE: " << line << "\n";
            return 2;
        }
        everyone.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    const boramnip::DesktopRecords records = boramnip::open_desktop_records(
        argv[1], std::chrono::floor<std::chrono::days>(*today), player, everyone);
    std::cout << records.sentence << "\n";
    if (!records.report) {
        std::cerr << "the report was not written\n";
        return 1;
    }
    std::cout << records.report->string() << "\n";
    return 0;
}
