/*
 * Turns the argument list into a WhisperArguments in one pass, then checks what can be judged only
 * once all options are read. Two local helpers fetch the values and move the loop's index past
 * them; the first problem ends the parse. An option given twice keeps its last value.
 */
#include "transcription/tool/whisperarguments.h"

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

Error bad(const QString &detail)
{
    return makeError(ErrorCode::InvalidInput, detail);
}

} // namespace

Result<WhisperArguments>
WhisperArguments::parse(const QStringList &arguments,
                        const std::function<bool(const QString &)> &knownLanguage)
{
    WhisperArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // A reference into the list, so it still names the option in messages after the index has
        // moved on to the value.
        const QString &option = arguments.at(i);
        // Takes the next argument whatever it looks like: in "-o -f", the output becomes "-f".
        // Advancing i here keeps the loop from reading the value as an option.
        const auto value = [&](QString *target) -> Result<void> {
            if (i + 1 >= arguments.size())
                return bad(u"missing value after "_s + option);
            *target = arguments.at(++i);
            return {};
        };
        // Writes the target only when the whole text is an int of at least the minimum. "-t 0" is
        // therefore refused, which keeps 0 free to mean that the option was not given.
        const auto number = [&](int *target, int minimum) -> Result<void> {
            QString text;
            if (Result<void> got = value(&text); !got)
                return got;
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok || n < minimum)
                return bad(u"not a number of at least "_s + QString::number(minimum) + u" after "_s
                           + option + u": "_s + text);
            *target = n;
            return {};
        };
        // Starts as success, which is what the options without a value leave it at.
        Result<void> step;
        if (option == u"-m"_s || option == u"--model"_s)
            step = value(&parsed.model);
        else if (option == u"-l"_s || option == u"--language"_s)
            step = value(&parsed.language);
        else if (option == u"-tr"_s || option == u"--translate"_s)
            parsed.translate = true;
        else if (option == u"-o"_s || option == u"--output-file"_s)
            step = value(&parsed.output);
        else if (option == u"-f"_s || option == u"--file"_s)
            step = value(&parsed.wav);
        else if (option == u"-t"_s || option == u"--threads"_s)
            step = number(&parsed.threads, 1);
        else if (option == u"-bs"_s || option == u"--beam-size"_s)
            step = number(&parsed.beamSize, 1);
        else if (option == u"-bo"_s || option == u"--best-of"_s)
            step = number(&parsed.bestOf, 1);
        else if (option == u"-nf"_s || option == u"--no-fallback"_s)
            parsed.noFallback = true;
        else if (option == u"--prompt"_s)
            step = value(&parsed.prompt);
        else if (option == u"--version"_s)
            parsed.version = true;
        else
            return bad(u"unknown option: "_s + option);
        if (!step)
            return step.error();
    }
    // Comes before the required options are checked, so --version can stand alone. An unknown
    // option or a bad number next to it has already failed in the loop.
    if (parsed.version)
        return parsed;
    // Tested after the loop, so only the last -l counts.
    if (parsed.language != u"auto"_s && !knownLanguage(parsed.language))
        return bad(u"unknown language: "_s + parsed.language);
    // An option given with an empty value counts as missing too, and the first one missing in this
    // order is reported.
    for (const auto &[name, text] :
         {std::pair{"-m", &parsed.model}, std::pair{"-o", &parsed.output},
          std::pair{"-f", &parsed.wav}}) {
        if (text->isEmpty())
            return bad(u"missing "_s + QString::fromLatin1(name));
    }
    return parsed;
}

QString WhisperArguments::usage()
{
    return u"usage: qixwhisper -m MODEL -l LANGUAGE [-tr] -o OUTPUT.json -f AUDIO.wav\n"
           "                  [-t THREADS] [-bs BEAM_SIZE] [-bo BEST_OF] [-nf] [--prompt TEXT]\n"
           "       qixwhisper --version\n"_s;
}

} // namespace Qix
