/*
 * Serves a line-based text protocol on a Unix socket: one thread accepts connections, and a
 * further thread per client reads bytes, cuts them into lines and has each line recorded and
 * answered. One mutex guards the records and the client list, which test threads read too. Replies
 * are built under that mutex but sent after it is released, so a client slow to read does not hold
 * up the others. Shutting down goes in a fixed order: the accepting thread, then the connections,
 * then the client threads, and the descriptors last.
 */
#include "scripted_speech_dispatcher.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace boramnip::testing {

// Shared by the client list, the thread that serves it and, briefly, end_message.
struct ScriptedSpeechDispatcher::Client {
    int fd = -1;
    int id = 0;
    // Held for a whole reply, so that an event sent by end_message from another thread cannot land
    // in the middle of one.
    std::mutex write_mutex;
    // Guarded by the dispatcher's mutex.
    std::string language;
    std::string module;
    bool receiving = false;
    std::string data;
    std::vector<int> queued;  // messages neither ended nor cancelled
};

namespace {

bool starts_with(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The protocol's words are the same in any case ("speak" is "SPEAK").
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

}  // namespace

ScriptedSpeechDispatcher::ScriptedSpeechDispatcher(const std::filesystem::path& folder,
                                                   Options options)
    : options_(std::move(options)), socket_path_(folder / "speechd.sock") {
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_path_.string();
    // The path needs room for its closing zero as well, so a path exactly as long as sun_path is
    // refused too.
    if (listen_fd_ < 0 || path.size() >= sizeof(address.sun_path)) {
        throw std::runtime_error("scripted dispatcher: no socket");
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listen_fd_, 8) != 0) {
        ::close(listen_fd_);
        throw std::runtime_error("scripted dispatcher: cannot listen on " + path);
    }
    // Started last, when the socket already listens and nothing after it can throw; a joinable
    // thread left behind by a throwing constructor would end the program.
    acceptor_ = std::thread([this] { accept_loop(); });
}

ScriptedSpeechDispatcher::~ScriptedSpeechDispatcher() {
    {
        const std::lock_guard lock(mutex_);
        // Set before the shutdown, so that a connection accepted in between is closed by
        // accept_loop instead of served.
        closing_ = true;
    }
    ::shutdown(listen_fd_, SHUT_RDWR);
    // After this join no client or thread can be added, so drop_clients reaches them all.
    acceptor_.join();
    drop_clients();
    std::vector<std::thread> servers;
    {
        const std::lock_guard lock(mutex_);
        // Joined outside the lock: a client thread may be waiting for mutex_ in handle, and
        // joining it with the mutex held would never end.
        servers.swap(servers_);
    }
    for (std::thread& server : servers) {
        server.join();
    }
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
    for (const auto& client : clients_) {
        ::close(client->fd);
    }
}

void ScriptedSpeechDispatcher::accept_loop() {
    for (;;) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        const std::lock_guard lock(mutex_);
        // The destructor's shutdown makes the blocked accept4 fail, which ends the loop.
        if (fd < 0 || closing_) {
            if (fd >= 0) {
                ::close(fd);
            }
            return;
        }
        auto client = std::make_shared<Client>();
        client->fd = fd;
        client->id = next_client_++;
        client->module = options_.modules.empty() ? "" : options_.modules.front().first;
        clients_.push_back(client);
        // The thread holds its own shared pointer to the client.
        servers_.emplace_back([this, client] { serve(client); });
    }
}

void ScriptedSpeechDispatcher::serve(const std::shared_ptr<Client>& client) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(client->fd, chunk, sizeof chunk);
        // Zero means that the connection was closed or shut down. The client stays in clients_,
        // its descriptor open until the destructor.
        if (got <= 0) {
            return;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
        // One read may bring several lines or part of one: after "SPEAK\r\nhel" the command is
        // handled and "hel" waits in the buffer for the rest.
        for (auto end = buffer.find("\r\n"); end != std::string::npos; end = buffer.find("\r\n")) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            handle(*client, line);
        }
    }
}

void ScriptedSpeechDispatcher::send(Client& client, const std::string& text) {
    const std::lock_guard lock(client.write_mutex);
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns writing to a departed client into an error instead of a SIGPIPE that
        // would end the test program. A call may also take only part of the text, hence the loop.
        const ssize_t n = ::send(client.fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

void ScriptedSpeechDispatcher::handle(Client& client, const std::string& line) {
    std::string reply;
    {
        const std::lock_guard lock(mutex_);
        // After SPEAK, lines are message text until a lone dot: "a", "..b", "." give the text
        // "a\r\n.b".
        if (client.receiving) {
            if (line != ".") {
                // A line that begins with a dot is sent with the dot doubled.
                client.data += (!client.data.empty() ? "\r\n" : "") +
                               (starts_with(line, "..") ? line.substr(1) : line);
                return;
            }
            client.receiving = false;
            const int id = next_message_++;
            messages_.push_back({client.data, client.language, id});
            client.queued.push_back(id);
            client.data.clear();
            // A reply's data lines have a dash after the code and its last line a space, which is
            // how the client knows where it ends.
            reply = "225-" + std::to_string(id) + "\r\n225 OK MESSAGE QUEUED\r\n";
        } else {
            commands_.push_back(upper(line));
            // The command is already recorded here. As SPEAK never takes effect in this mode,
            // message lines are recorded as commands too.
            if (options_.silent) {
                return;
            }
            const std::string command = upper(line);
            // Values are cut from the line as sent, since the capitals in `command` would turn
            // "ko" into "KO".
            const std::size_t value_at = line.rfind(' ') + 1;
            if (starts_with(command, "SET SELF CLIENT_NAME")) {
                reply = "208 OK CLIENT NAME SET\r\n";
            } else if (starts_with(command, "SET SELF NOTIFICATION")) {
                reply = "220 OK NOTIFICATION SET\r\n";
            } else if (starts_with(command, "SET SELF LANGUAGE")) {
                client.language = line.substr(value_at);
                reply = "201 OK LANGUAGE SET\r\n";
            } else if (starts_with(command, "SET SELF PRIORITY")) {
                reply = "202 OK PRIORITY SET\r\n";
            } else if (starts_with(command, "SET SELF OUTPUT_MODULE")) {
                client.module = line.substr(value_at);
                reply = "216 OK OUTPUT MODULE SET\r\n";
            } else if (command == "HISTORY GET CLIENT_ID") {
                reply = "245-" + std::to_string(client.id) + "\r\n245 OK CLIENT ID SENT\r\n";
            } else if (command == "LIST OUTPUT_MODULES") {
                for (const auto& module : options_.modules) {
                    reply += "250-" + module.first + "\r\n";
                }
                reply += "250 OK MODULE LIST SENT\r\n";
            } else if (command == "LIST SYNTHESIS_VOICES") {
                for (const auto& [module, voices] : options_.modules) {
                    // A module name that is not in the options matches nothing, and the client
                    // gets just the closing line.
                    if (module == client.module) {
                        for (const Voice& voice : voices) {
                            reply += "249-" + voice.name + "\t" + voice.language + "\tnone\r\n";
                        }
                    }
                }
                reply += "249 OK VOICE LIST SENT\r\n";
            } else if (command == "SPEAK") {
                client.receiving = true;
                reply = "230 OK RECEIVING DATA\r\n";
            } else if (command == "CANCEL SELF") {
                reply = "213 OK CANCELED\r\n";
                // The dispatcher tells of each message it cancelled.
                for (const int id : client.queued) {
                    reply += "703-" + std::to_string(id) + "\r\n703-" + std::to_string(client.id) +
                             "\r\n703 CANCELED\r\n";
                }
                // With the ids gone, a later end_message for one of them sends nothing.
                client.queued.clear();
            } else {
                reply = "500 ERR INVALID COMMAND\r\n";
            }
        }
    }
    // The lock's scope has ended here; send takes only the client's write mutex.
    send(client, reply);
}

std::vector<std::string> ScriptedSpeechDispatcher::commands() const {
    const std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<SpokenMessage> ScriptedSpeechDispatcher::messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

int ScriptedSpeechDispatcher::connections() const {
    const std::lock_guard lock(mutex_);
    // Counts every connection ever accepted, also those since closed, as clients are not removed
    // from the list.
    return static_cast<int>(clients_.size());
}

void ScriptedSpeechDispatcher::end_message(int id) {
    std::shared_ptr<Client> owner;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& client : clients_) {
            for (auto it = client->queued.begin(); it != client->queued.end(); ++it) {
                if (*it == id) {
                    client->queued.erase(it);
                    // Keeps the client alive for the send below, outside the lock. The break must
                    // follow the erase, which has made `it` invalid.
                    owner = client;
                    break;
                }
            }
        }
    }
    if (owner) {
        send(*owner, "702-" + std::to_string(id) + "\r\n702-" + std::to_string(owner->id) +
                         "\r\n702 END\r\n");
    }
}

// Shuts the connections down without closing them: each blocked read returns and its thread ends,
// while the descriptor numbers cannot be reused under a thread still using them.
void ScriptedSpeechDispatcher::drop_clients() {
    const std::lock_guard lock(mutex_);
    for (const auto& client : clients_) {
        ::shutdown(client->fd, SHUT_RDWR);
    }
}

}  // namespace boramnip::testing
