#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace Qix {

/// Display names of media formats (from "media_lookups.json") and byte and bit-rate sizes.
namespace MediaFormats {

/// Reads the lookup file's text; by default the embedded ":/qix/media_lookups.json", else
/// "media_lookups.json" in the program's "resources" folder. Set before the first lookup.
void setLookupsLoader(std::function<Result<QByteArray>()> loader);
/// Forgets the held table so the next lookup loads again.
void resetLookups();

/// The parsed table; empty when the file is missing or damaged (then tried again next time).
QJsonObject lookups();
/// Name of a FourCC code from "fourccs"; the code itself when unknown or the file is unusable.
QString getFourCCName(const QString &code);
/// Name of a format GUID from "guids"; the GUID itself when unknown or the file is unusable.
QString getGUIDName(const QString &guid);
/// value scaled in steps of 1024 with one space and a unit: "bytes", "KB" … "PB", or with bits
/// "bits", "Kbits" … "Pbits" (the value is never multiplied by 8).
QString sizeFormat(double value, bool bits);

} // namespace MediaFormats

} // namespace Qix
