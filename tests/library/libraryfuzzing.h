#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Random library files for the fuzzing tests and the long fuzzing run.
namespace LibraryFuzzing {

/// Writes a schema-1 library at path whose rows hold random SQLite values in every column:
/// NULLs, numbers of every size, blobs, huge or invalid UTF-8 text, broken JSON and dates.
/// Half of the files declare their tables without constraints, so NULL reaches every column.
void writeRandomLibrary(const QString &path, QRandomGenerator &random);

/// The bytes of a valid library with random bytes changed, cut or repeated.
void writeMutatedLibrary(const QString &path, QRandomGenerator &random);

/// Reads the library at path through every listing, lookup and export. Empty when all went
/// well and the file is unchanged; otherwise what went wrong.
QStringList readLibrary(const QString &path);

/// Opens the file as the start-up does. Empty when the file is unchanged afterwards and every
/// failure came with a message; otherwise what went wrong.
QStringList loadLibrary(const QString &path);

} // namespace LibraryFuzzing
