#pragma once

#include <QString>

#include <optional>

namespace Qix {

/// Where a transcription job finds the installed speech model its parameters name: the model
/// catalogue (ModelManager), or ModelsFolderLookup where there is none.
class SpeechModelLookup
{
public:
    virtual ~SpeechModelLookup();
    /// None when no model of that file name is known. Otherwise the model's local file, which
    /// may be empty or missing (a catalogue model that is not downloaded); the caller checks.
    virtual std::optional<QString> modelFile(const QString &modelFilename) const = 0;
};

/// A model is a file of that name (letter case ignored) directly inside the models folder.
/// A name with a path separator or "." / ".." finds nothing.
class ModelsFolderLookup final : public SpeechModelLookup
{
public:
    std::optional<QString> modelFile(const QString &modelFilename) const override;
};

} // namespace Qix
