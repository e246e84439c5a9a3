#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace ostrel {

// Whole-file writes that a crash or a failure cannot leave half done: the data goes to a
// temporary file in the target's folder, which then replaces the target by a rename. Readers see
// the old file or the new one, never a mix.
//
// One writer per file: writes to the same path (after cleaning it) take turns on a per-path
// mutex, so two writers never interleave and each finished write is whole. Writes to different
// files run in parallel. The calls block; run them off the main thread.
namespace AtomicFile {

// Replaces the file at `path` with `data`, creating its folder when missing. Throws AppError
// (domain "File") when the file cannot be written; the old file is then left as it was.
void write(const QString& path, const QByteArray& data);

// Like `write`, with the content produced by `produce` into the temporary file. When `produce`
// returns false or throws, nothing is committed and the old file stays; an exception is passed
// on after the temporary file is removed.
void write(const QString& path, const std::function<bool(QIODevice& out)>& produce);

}  // namespace AtomicFile

inline constexpr QLatin1StringView kFileErrorDomain{"File"};

}  // namespace ostrel
