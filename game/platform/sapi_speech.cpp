#include "platform/sapi_speech.h"

#include "platform/speech_orders.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <sapi.h>
#include <sphelper.h>

#include <string>
#include <system_error>
#include <utility>

namespace boramnip {

struct SapiSpeech::Shared {
    Shared() : wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Shared() {
        if (wake != nullptr) {
            CloseHandle(wake);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    SpeechOrders orders;
    const HANDLE wake;
};

namespace {

using Shared = SapiSpeech::Shared;

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using ComPtr = std::unique_ptr<T, ComRelease>;

// Korean is language 0x412. Desktop voices first, then the newer ones that
// some Windows versions list only in their own category.
constexpr const wchar_t* VOICE_CATEGORIES[] = {
    SPCAT_VOICES, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices"};
constexpr const wchar_t* KOREAN = L"Language=412";

ComPtr<ISpObjectToken> korean_voice_token() {
    for (const wchar_t* category : VOICE_CATEGORIES) {
        IEnumSpObjectTokens* found = nullptr;
        if (FAILED(SpEnumTokens(category, KOREAN, nullptr, &found)) || found == nullptr) {
            continue;
        }
        const ComPtr<IEnumSpObjectTokens> tokens(found);
        ISpObjectToken* token = nullptr;
        if (tokens->Next(1, &token, nullptr) == S_OK && token != nullptr) {
            return ComPtr<ISpObjectToken>(token);
        }
    }
    return nullptr;
}

// A voice speaking Korean that signals `done` at the end of each sentence,
// or none.
ComPtr<ISpVoice> open_korean_voice(HANDLE& done) {
    const ComPtr<ISpObjectToken> token = korean_voice_token();
    if (!token) {
        return nullptr;
    }
    ISpVoice* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(&created))) ||
        created == nullptr) {
        return nullptr;
    }
    ComPtr<ISpVoice> voice(created);
    const ULONGLONG interest = SPFEI(SPEI_END_INPUT_STREAM);
    if (FAILED(voice->SetVoice(token.get())) || FAILED(voice->SetInterest(interest, interest)) ||
        FAILED(voice->SetNotifyWin32Event())) {
        return nullptr;
    }
    done = voice->GetNotifyEventHandle();
    if (done == nullptr || done == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return voice;
}

std::wstring wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                            size);
    }
    return out;
}

// Takes the voice's events, so that its event is signalled again for the
// next; none of those asked for carries anything to free.
void drain_events(ISpVoice& voice) {
    SPEVENT event{};
    ULONG fetched = 0;
    while (voice.GetEvents(1, &event, &fetched) == S_OK && fetched == 1) {
    }
}

bool read_out(Shared& shared, ISpVoice& voice, const std::vector<std::string>& sentences) {
    if (FAILED(voice.Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr))) {
        return false;
    }
    bool any = false;
    for (const std::string& sentence : sentences) {
        if (shared.orders.newer_waiting()) {
            return true;
        }
        const std::wstring text = wide(sentence);
        if (FAILED(voice.Speak(text.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, nullptr))) {
            return false;
        }
        any = true;
    }
    shared.orders.report(any ? SpeechState::Speaking : SpeechState::Idle);
    return true;
}

void run_worker(std::shared_ptr<Shared> shared) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        shared->orders.fail();
        return;
    }
    {
        ComPtr<ISpVoice> voice;
        HANDLE done = nullptr;
        for (;;) {
            const HANDLE handles[2] = {shared->wake, done};
            const DWORD count = voice ? 2 : 1;
            const DWORD woke = WaitForMultipleObjects(count, handles, FALSE, INFINITE);
            if (woke == WAIT_FAILED) {
                shared->orders.fail();
                break;
            }
            if (voice && woke == WAIT_OBJECT_0 + 1) {
                drain_events(*voice);
                // Every sentence of the reading has been said.
                if (voice->WaitUntilDone(0) == S_OK) {
                    shared->orders.report(SpeechState::Idle);
                }
            }
            SpeechOrder order = shared->orders.take();
            bool quit = false;
            switch (order.kind) {
                case SpeechOrder::Kind::None:
                    break;
                case SpeechOrder::Kind::Quit:
                    if (voice) {
                        voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
                    }
                    quit = true;
                    break;
                case SpeechOrder::Kind::Stop:
                    if (voice) {
                        voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
                    }
                    break;
                case SpeechOrder::Kind::Say:
                    if (!voice) {
                        voice = open_korean_voice(done);
                    }
                    if (!voice || !read_out(*shared, *voice, order.sentences)) {
                        voice.reset();
                        done = nullptr;
                        shared->orders.report(SpeechState::Unavailable);
                    }
                    break;
            }
            shared->orders.done();
            if (quit) {
                break;
            }
        }
    }
    CoUninitialize();
}

}  // namespace

SapiSpeech::SapiSpeech() : shared_(std::make_shared<Shared>()) {}

SapiSpeech::~SapiSpeech() {
    if (!worker_.joinable()) {
        return;
    }
    const bool busy = shared_->orders.quit();
    SetEvent(shared_->wake);
    if (busy) {
        worker_.detach();
    } else {
        worker_.join();
    }
}

void SapiSpeech::say(std::vector<std::string> sentences) {
    shared_->orders.say(std::move(sentences));
    if (shared_->wake == nullptr) {
        shared_->orders.fail();
        return;
    }
    // The worker, and with it COM and the voice, only once someone asks.
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread(run_worker, shared_);
        } catch (const std::system_error&) {
            shared_->orders.fail();
            return;
        }
    }
    SetEvent(shared_->wake);
}

void SapiSpeech::stop() {
    shared_->orders.stop();
    if (shared_->wake != nullptr) {
        SetEvent(shared_->wake);
    }
}

SpeechStatus SapiSpeech::status() const {
    return shared_->orders.status();
}

}  // namespace boramnip
