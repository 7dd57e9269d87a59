#include "platform/linux/pocketsphinx_recognizer.h"

#include "platform/background_queue.h"
#include "platform/main_queue.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvel {

namespace {

struct ModelFiles {
    QString acoustic;
    QString languageModel;
    QString dictionary;
};

// "en-us" → "en-US"
QString localeOfFolder(const QString& folder)
{
    QStringList parts = folder.split(QLatin1Char('-'));
    for (qsizetype index = 1; index < parts.size(); ++index)
        parts[index] = parts[index].toUpper();
    return parts.join(QLatin1Char('-'));
}

std::optional<ModelFiles> modelFiles(const QString& root, const QString& folder)
{
    const QDir dir(QDir(root).filePath(folder));
    ModelFiles files{dir.filePath(folder), dir.filePath(folder + QStringLiteral(".lm.bin")),
                     dir.filePath(QStringLiteral("cmudict-") + folder + QStringLiteral(".dict"))};
    if (!QFileInfo(files.acoustic).isDir() || !QFileInfo::exists(files.languageModel) ||
        !QFileInfo::exists(files.dictionary))
        return std::nullopt;
    return files;
}

struct DecoderDeleter {
    void operator()(ps_decoder_t* decoder) const { ps_free(decoder); }
};
using Decoder = std::unique_ptr<ps_decoder_t, DecoderDeleter>;

bool knowsWord(ps_decoder_t* decoder, const QString& word)
{
    char* pronunciation = ps_lookup_word(decoder, word.toUtf8().constData());
    ckd_free(pronunciation);
    return pronunciation != nullptr;
}

// A grammar of the phrases whose every word the dictionary knows; empty when none does.
QString grammarOf(ps_decoder_t* decoder, const QStringList& phrases)
{
    QStringList known;
    for (const QString& phrase : phrases) {
        const QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty() &&
            std::all_of(words.begin(), words.end(), [&](const QString& word) { return knowsWord(decoder, word); }))
            known.append(phrase);
    }
    if (known.isEmpty())
        return {};
    return QStringLiteral("#JSGF V1.0;\ngrammar commands;\npublic <command> = %1;\n")
        .arg(known.join(QStringLiteral(" | ")));
}

struct Loaded {
    Decoder decoder;
    SpeechRecognizer::Failure failure = SpeechRecognizer::Failure::none;
    QString message;
};

Loaded load(const QString& root, const QString& locale, const QStringList& phrases)
{
    std::optional<ModelFiles> files;
    for (const QString& folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (localeOfFolder(folder).compare(locale, Qt::CaseInsensitive) == 0)
            files = modelFiles(root, folder);
    }
    if (!files)
        return {nullptr, SpeechRecognizer::Failure::noModel, {}};
    const QByteArray acoustic = files->acoustic.toUtf8();
    const QByteArray languageModel = files->languageModel.toUtf8();
    const QByteArray dictionary = files->dictionary.toUtf8();
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-lm", languageModel.constData(), "-dict",
                    dictionary.constData(), "-logfn", "/dev/null", nullptr);
    if (!config)
        return {nullptr, SpeechRecognizer::Failure::failed, QStringLiteral("The speech model could not be read.")};
    Decoder decoder(ps_init(config));
    cmd_ln_free_r(config);
    if (!decoder)
        return {nullptr, SpeechRecognizer::Failure::failed, QStringLiteral("The speech model could not be loaded.")};
    if (!phrases.isEmpty()) {
        const QString grammar = grammarOf(decoder.get(), phrases);
        if (grammar.isEmpty() || ps_set_jsgf_string(decoder.get(), "commands", grammar.toUtf8().constData()) != 0 ||
            ps_set_search(decoder.get(), "commands") != 0)
            return {nullptr, SpeechRecognizer::Failure::failed,
                    QStringLiteral("The voice commands could not be set up.")};
    }
    return {std::move(decoder), SpeechRecognizer::Failure::none, {}};
}

// Decodes on a thread of its own, so that neither the microphone nor the main thread
// waits for the engine. Results reach the main thread only while the recognition lives.
class PocketsphinxRecognition final : public Recognition {
public:
    PocketsphinxRecognition(Decoder decoder, Listener listener)
        : decoder(std::move(decoder))
        , listener(std::move(listener))
        , worker([this] { run(); })
    {
    }

    ~PocketsphinxRecognition() override
    {
        *alive = false;
        {
            const std::lock_guard lock(mutex);
            cancelled = true;
        }
        wake.notify_one();
        worker.join();
    }

    void feed(std::span<const float> samples) override
    {
        std::vector<int16> converted(samples.size());
        for (std::size_t index = 0; index < samples.size(); ++index)
            converted[index] = static_cast<int16>(std::clamp(samples[index], -1.0f, 1.0f) * 32767.0f);
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(converted));
        }
        wake.notify_one();
    }

    void finishInput() override
    {
        {
            const std::lock_guard lock(mutex);
            inputEnded = true;
        }
        wake.notify_one();
    }

private:
    void run()
    {
        ps_start_utt(decoder.get());
        for (;;) {
            std::vector<int16> chunk;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return cancelled || inputEnded || !queue.empty(); });
                if (cancelled)
                    return;
                if (queue.empty()) {
                    endUtterance();
                    post([](const Listener& to) {
                        if (to.onResultsEnded)
                            to.onResultsEnded();
                    });
                    return;
                }
                chunk = std::move(queue.front());
                queue.pop_front();
            }
            if (!decode(chunk))
                return;
        }
    }

    bool decode(const std::vector<int16>& chunk)
    {
        if (ps_process_raw(decoder.get(), chunk.data(), chunk.size(), FALSE, FALSE) < 0) {
            post([](const Listener& to) {
                if (to.onError)
                    to.onError(QStringLiteral("Speech could not be recognised."));
            });
            return false;
        }
        const bool inSpeech = ps_get_in_speech(decoder.get()) != 0;
        if (inSpeech) {
            heardSpeech = true;
            const QString hypothesis = currentHypothesis();
            if (!hypothesis.isEmpty() && hypothesis != lastHypothesis) {
                lastHypothesis = hypothesis;
                deliver(hypothesis, false);
            }
        } else if (heardSpeech) {
            endUtterance();
            ps_start_utt(decoder.get());
        }
        return true;
    }

    void endUtterance()
    {
        ps_end_utt(decoder.get());
        const QString settled = currentHypothesis();
        if (!settled.isEmpty()) {
            deliver(settled, true);
            separator = QStringLiteral(" ");
        }
        heardSpeech = false;
        lastHypothesis.clear();
    }

    QString currentHypothesis()
    {
        int32 score = 0;
        const char* text = ps_get_hyp(decoder.get(), &score);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    }

    // Utterances after the first start with a blank, since the engine's words carry none.
    void deliver(const QString& text, bool isFinal)
    {
        post([text = separator + text, isFinal](const Listener& to) {
            if (to.onResult)
                to.onResult(text, isFinal);
        });
    }

    void post(std::function<void(const Listener&)> call)
    {
        performOnMainRunLoop([alive = alive, listener = &listener, call = std::move(call)] {
            if (*alive)
                call(*listener);
        });
    }

    Decoder decoder;
    const Listener listener;
    // Read and written on the main thread only.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::vector<int16>> queue;
    bool inputEnded = false;
    bool cancelled = false;
    // The worker's own.
    bool heardSpeech = false;
    QString lastHypothesis;
    QString separator;
    std::thread worker;
};

} // namespace

PocketsphinxRecognizer::PocketsphinxRecognizer(QString modelsRoot)
    : modelsRoot(std::move(modelsRoot))
{
}

QStringList PocketsphinxRecognizer::installedLocales() const
{
    QStringList locales;
    for (const QString& folder : QDir(modelsRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (modelFiles(modelsRoot, folder))
            locales.append(localeOfFolder(folder));
    }
    return locales;
}

void PocketsphinxRecognizer::prepare(const QString& locale, const QStringList& phrases, Recognition::Listener listener,
                                     const QObject* context, std::function<void(Prepared)> done)
{
    runInBackground(
        QualityOfService::userInitiated,
        [root = modelsRoot, locale, phrases, listener = std::move(listener), context = QPointer<const QObject>(context),
         done = std::move(done)]() mutable {
            auto loaded = std::make_shared<Loaded>(load(root, locale, phrases));
            performOnMainRunLoop([loaded, listener = std::move(listener), context, done = std::move(done)]() mutable {
                if (!context)
                    return;
                Prepared prepared;
                prepared.failure = loaded->failure;
                prepared.message = loaded->message;
                if (loaded->decoder)
                    prepared.recognition =
                        std::make_unique<PocketsphinxRecognition>(std::move(loaded->decoder), std::move(listener));
                done(std::move(prepared));
            });
        });
}

} // namespace quorvel
