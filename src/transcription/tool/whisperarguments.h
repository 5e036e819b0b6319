#pragma once

#include "base/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Qix {

/// The command line of qixwhisper:
///   qixwhisper -m <model> -l <lang> [-tr] -o <out.json> -f <audio.wav>
///              [-t <threads>] [-bs <beam size>] [-bo <best of>] [-nf] [--prompt <text>]
///   qixwhisper --version
struct WhisperArguments
{
    QString model;
    QString language = QStringLiteral("auto");
    bool translate = false;
    QString output;
    QString wav;
    /// 0 when -t is not given: the tool chooses (WhisperThreads).
    int threads = 0;
    int beamSize = 5;
    int bestOf = 5;
    bool noFallback = false;
    QString prompt;
    bool version = false;

    /// The arguments after the program name. InvalidInput naming the problem for an unknown
    /// option, a missing or malformed value, a language knownLanguage refuses ("auto" always
    /// passes) or a missing -m, -o or -f.
    static Result<WhisperArguments>
    parse(const QStringList &arguments, const std::function<bool(const QString &)> &knownLanguage);
    static QString usage();
};

} // namespace Qix
