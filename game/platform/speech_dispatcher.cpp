#include "platform/speech_dispatcher.h"

#include "platform/speech_orders.h"

#include <libspeechd.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace boramnip {

struct SpeechDispatcherSpeech::Shared {
    explicit Shared(SpeechDispatcherOptions opts)
        : options(std::move(opts)), orders(options.give_up) {}
    ~Shared() {
        if (wake_fd >= 0) {
            ::close(wake_fd);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    void wake() const {
        if (wake_fd >= 0) {
            eventfd_write(wake_fd, 1);
        }
    }

    // A new reading starts: no message of it has been sent yet.
    void begin_reading() {
        const std::lock_guard lock(messages_mutex);
        last_message = -1;
        finished.clear();
    }

    // The reading's last message is queued; it is read until that one ends.
    void sent_all(int last) {
        const std::lock_guard lock(messages_mutex);
        if (finished.count(last) != 0) {
            orders.report(SpeechState::Idle);
            return;
        }
        last_message = last;
        orders.report(SpeechState::Speaking);
    }

    // From libspeechd's own thread: a message was read to its end or cancelled.
    void message_finished(int id) {
        const std::lock_guard lock(messages_mutex);
        if (id == last_message) {
            last_message = -1;
            orders.report(SpeechState::Idle);
        } else {
            finished.insert(id);
        }
    }

    const SpeechDispatcherOptions options;
    SpeechOrders orders;
    int wake_fd = -1;

    std::mutex messages_mutex;
    int last_message = -1;   // the reading's last message, -1 while sending it
    std::set<int> finished;  // messages ended since the reading began
};

namespace {

using Shared = SpeechDispatcherSpeech::Shared;

// libspeechd's callbacks carry no pointer of ours, only the connection's
// client id: each connection is found by it here.
std::mutex registry_mutex;
std::map<std::size_t, std::weak_ptr<Shared>>& registry() {
    static std::map<std::size_t, std::weak_ptr<Shared>> connections;
    return connections;
}

extern "C" void on_message_finished(std::size_t message, std::size_t client,
                                    SPDNotificationType /*type*/) {
    std::shared_ptr<Shared> shared;
    {
        const std::lock_guard lock(registry_mutex);
        const auto found = registry().find(client);
        if (found != registry().end()) {
            shared = found->second.lock();
        }
    }
    if (shared) {
        shared->message_finished(static_cast<int>(message));
    }
}

// "ko", "ko-KR", "ko_KR" in any case.
bool is_korean(std::string_view language) {
    return language.size() >= 2 && (language[0] == 'k' || language[0] == 'K') &&
           (language[1] == 'o' || language[1] == 'O') &&
           (language.size() == 2 || language[2] == '-' || language[2] == '_');
}

// Whether the connection's output module has a Korean voice. The voices
// come as one reply read here line by line: libspeechd's own list reader
// takes seconds over espeak-ng's thirteen thousand voices.
bool module_has_korean_voice(SPDConnection* connection) {
    char* reply = nullptr;
    const bool listed =
        spd_execute_command_with_reply(connection, "LIST SYNTHESIS_VOICES", &reply) == 0;
    bool found = false;
    // Lines "249-<name>\t<language>\t<variant>\r\n", the last "249 OK ...".
    std::string_view rest = listed && reply != nullptr ? reply : "";
    while (!found && !rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const auto tab = line.find('\t');
        if (line.size() < 4 || line[3] != '-' || tab == std::string_view::npos) {
            continue;
        }
        const std::string_view language = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        found = is_korean(language);
    }
    std::free(reply);
    return found;
}

// The module in use if it speaks Korean, else the first other that does.
bool choose_korean_module(SPDConnection* connection) {
    if (module_has_korean_voice(connection)) {
        return true;
    }
    char** modules = spd_list_modules(connection);
    bool found = false;
    for (char** module = modules; module != nullptr && *module != nullptr && !found; ++module) {
        found = spd_set_output_module(connection, *module) == 0 &&
                spd_set_language(connection, "ko") == 0 && module_has_korean_voice(connection);
    }
    free_spd_modules(modules);
    return found;
}

struct AddressFree {
    void operator()(SPDConnectionAddress* address) const { SPDConnectionAddress__free(address); }
};
using AddressPtr = std::unique_ptr<SPDConnectionAddress, AddressFree>;

AddressPtr address_for(const SpeechDispatcherOptions& options) {
    if (!options.unix_socket) {
        char* error = nullptr;
        AddressPtr address(spd_get_default_address(&error));
        std::free(error);
        return address;
    }
    AddressPtr address(
        static_cast<SPDConnectionAddress*>(std::calloc(1, sizeof(SPDConnectionAddress))));
    if (address) {
        address->method = SPD_METHOD_UNIX_SOCKET;
        address->unix_socket_name = strdup(options.unix_socket->c_str());
    }
    return address;
}

// One connection to the dispatcher, ready to read Korean: closed and
// forgotten by the callbacks when it goes.
class Connection {
  public:
    static std::unique_ptr<Connection> open(const std::shared_ptr<Shared>& shared) {
        const AddressPtr address = address_for(shared->options);
        if (!address) {
            return nullptr;
        }
        char* error = nullptr;
        SPDConnection* spd = spd_open2("boramnip", "main", nullptr, SPD_MODE_THREADED,
                                       address.get(), shared->options.autospawn ? 1 : 0, &error);
        std::free(error);
        if (spd == nullptr) {
            return nullptr;
        }
        std::unique_ptr<Connection> connection(new Connection(spd));
        spd->callback_end = on_message_finished;
        spd->callback_cancel = on_message_finished;
        // libspeechd opens even when the dispatcher never answered its
        // greeting; these are the first answers that count.
        if (spd_set_notification_on(spd, SPD_END) != 0 ||
            spd_set_notification_on(spd, SPD_CANCEL) != 0 || spd_set_language(spd, "ko") != 0 ||
            !choose_korean_module(spd)) {
            return nullptr;
        }
        connection->client_ = static_cast<std::size_t>(spd_get_client_id(spd));
        {
            const std::lock_guard lock(registry_mutex);
            registry()[connection->client_] = shared;
        }
        connection->registered_ = true;
        // Our own handle on the socket, to learn when the dispatcher goes
        // away (libspeechd's reader closes its own when it does).
        connection->watch_fd_ = fcntl(spd->socket, F_DUPFD_CLOEXEC, 0);
        return connection;
    }

    ~Connection() {
        if (registered_) {
            const std::lock_guard lock(registry_mutex);
            registry().erase(client_);
        }
        spd_close(spd_);
        if (watch_fd_ >= 0) {
            ::close(watch_fd_);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    SPDConnection* get() const { return spd_; }
    int watch_fd() const { return watch_fd_; }

  private:
    explicit Connection(SPDConnection* spd) : spd_(spd) {}

    SPDConnection* spd_;
    std::size_t client_ = 0;
    bool registered_ = false;
    int watch_fd_ = -1;
};

bool reading(const Shared& shared) {
    const SpeechState state = shared.orders.status().state;
    return state == SpeechState::Starting || state == SpeechState::Speaking;
}

// Sends a reading; false when the connection failed on the way.
bool read_out(Shared& shared, Connection& connection, const std::vector<std::string>& sentences) {
    shared.begin_reading();
    if (spd_cancel(connection.get()) != 0) {
        return false;
    }
    int last = -1;
    for (const std::string& sentence : sentences) {
        if (shared.orders.newer_waiting()) {
            // A newer order replaces the rest.
            return true;
        }
        last = spd_say(connection.get(), SPD_TEXT, sentence.c_str());
        if (last < 0) {
            return false;
        }
    }
    if (last < 0) {
        shared.orders.report(SpeechState::Idle);
    } else {
        shared.sent_all(last);
    }
    return true;
}

void run_worker(std::shared_ptr<Shared> shared) {
    // A write to a dispatcher that has gone must fail, not end the game with
    // SIGPIPE; libspeechd's reader thread, started from here, inherits this.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

    std::unique_ptr<Connection> connection;
    for (;;) {
        pollfd fds[2] = {{shared->wake_fd, POLLIN, 0},
                         {connection ? connection->watch_fd() : -1, POLLRDHUP, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            shared->orders.fail();
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            eventfd_t count = 0;
            eventfd_read(shared->wake_fd, &count);
        }
        if (connection && (fds[1].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            // Gone while idle, it is simply reached again next time; gone
            // while reading, the reading was cut off: say so.
            connection.reset();
            if (reading(*shared)) {
                shared->orders.report(SpeechState::Unavailable);
            }
        }

        SpeechOrder order = shared->orders.take();
        switch (order.kind) {
            case SpeechOrder::Kind::None:
                break;
            case SpeechOrder::Kind::Quit:
                if (connection && reading(*shared)) {
                    spd_cancel(connection->get());
                }
                return;
            case SpeechOrder::Kind::Stop:
                shared->begin_reading();
                if (connection && spd_cancel(connection->get()) != 0) {
                    connection.reset();
                }
                break;
            case SpeechOrder::Kind::Say:
                if (!connection) {
                    connection = Connection::open(shared);
                }
                if (!connection || !read_out(*shared, *connection, order.sentences)) {
                    connection.reset();
                    shared->orders.report(SpeechState::Unavailable);
                }
                break;
        }
        shared->orders.done();
    }
}

}  // namespace

SpeechDispatcherSpeech::SpeechDispatcherSpeech(SpeechDispatcherOptions options)
    : shared_(std::make_shared<Shared>(std::move(options))) {
    shared_->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SpeechDispatcherSpeech::~SpeechDispatcherSpeech() {
    if (!worker_.joinable()) {
        return;
    }
    const bool busy = shared_->orders.quit();
    shared_->wake();
    // A worker waiting on a dispatcher that never answers would keep the
    // game from closing: it finishes on its own, holding what it uses.
    if (busy) {
        worker_.detach();
    } else {
        worker_.join();
    }
}

void SpeechDispatcherSpeech::say(std::vector<std::string> sentences) {
    shared_->orders.say(std::move(sentences));
    if (shared_->wake_fd < 0) {
        shared_->orders.fail();
        return;
    }
    // The worker, and with it the dispatcher, only once someone asks.
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread(run_worker, shared_);
        } catch (const std::system_error&) {
            shared_->orders.fail();
            return;
        }
    }
    shared_->wake();
}

void SpeechDispatcherSpeech::stop() {
    shared_->orders.stop();
    shared_->wake();
}

SpeechStatus SpeechDispatcherSpeech::status() const {
    return shared_->orders.status();
}

}  // namespace boramnip
