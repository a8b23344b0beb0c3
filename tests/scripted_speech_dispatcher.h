// A stand-in speech-dispatcher for tests: a Unix socket in a folder of the
// test's own that speaks the dispatcher's text protocol (SSIP) as far as
// libspeechd uses it, records what each client sent, and can be told to
// keep silent, to end a message or to drop its clients.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace boramnip::testing {

struct SpokenMessage {
    std::string text;
    std::string language;  // the client's language when it was sent
    int id = 0;
};

class ScriptedSpeechDispatcher {
  public:
    struct Voice {
        std::string name;
        std::string language;
    };
    struct Options {
        // Accepts clients but never answers a word.
        bool silent = false;
        // The output modules and their voices; the first is in use at first.
        std::vector<std::pair<std::string, std::vector<Voice>>> modules{
            {"espeak-ng", {{"English", "en"}, {"Korean", "ko"}}}};
    };

    ScriptedSpeechDispatcher(const std::filesystem::path& folder, Options options);
    ~ScriptedSpeechDispatcher();
    ScriptedSpeechDispatcher(const ScriptedSpeechDispatcher&) = delete;
    ScriptedSpeechDispatcher& operator=(const ScriptedSpeechDispatcher&) = delete;

    std::string socket_path() const { return socket_path_.string(); }

    // Every command received so far, from every client, in capitals.
    std::vector<std::string> commands() const;
    std::vector<SpokenMessage> messages() const;
    int connections() const;

    // Tells the client that message `id` was read to its end.
    void end_message(int id);
    // Closes every client's connection, as a dispatcher that quits.
    void drop_clients();

  private:
    struct Client;
    void accept_loop();
    void serve(const std::shared_ptr<Client>& client);
    void handle(Client& client, const std::string& line);
    void send(Client& client, const std::string& text);

    const Options options_;
    std::filesystem::path socket_path_;
    int listen_fd_ = -1;
    std::thread acceptor_;

    mutable std::mutex mutex_;
    bool closing_ = false;
    std::vector<std::shared_ptr<Client>> clients_;
    std::vector<std::thread> servers_;
    std::vector<std::string> commands_;
    std::vector<SpokenMessage> messages_;
    int next_message_ = 1;
    int next_client_ = 1;
};

}  // namespace boramnip::testing
