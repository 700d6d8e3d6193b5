/*
 * Holds one text in memory and moves it to and from a UTF-8 file in the data folder; ReadGoals and
 * WriteGoals each use a short-lived object for one pass.
 */
#include "shell/CGoalList.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/Environment.h"

namespace zel {

namespace {
// Goals are a few lines; a larger file is not ours.
constexpr qint64 kMaxGoalsBytes = 1 << 20;
}  // namespace

bool CGoalList::Load(const QString& path) {
    // Cleared before anything can fail, so ReadGoals may ignore the result: a failed load reads as
    // empty text.
    text_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxGoalsBytes)
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text_ = QString::fromUtf8(bytes);
    return true;
}

bool CGoalList::Save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text_.toUtf8();
    // QSaveFile replaces the old file only in commit(), so a short write leaves the earlier goals
    // untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString GoalsFilePath(const Folders& folders) {
    return QDir(folders.data).filePath(kGoalsFileName);
}

QString ReadGoals(const Folders& folders) {
    CGoalList goals;
    goals.Load(GoalsFilePath(folders));
    return goals.Text();
}

bool WriteGoals(const Folders& folders, const QString& text) {
    return CGoalList(text).Save(GoalsFilePath(folders));
}

}  // namespace zel
