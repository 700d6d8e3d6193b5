/*
 * Moves the goals text between memory and its file as UTF-8, with one byte limit applied on
 * loading and on saving, so that a saved text can be loaded again. The free functions add the path
 * in the data folder.
 */
#include "dialogs/CGoalList.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/Environment.h"

namespace zel {

bool CGoalList::Load(const QString& path) {
    text_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxGoalsBytes)
        return false;
    const QByteArray bytes = file.readAll();
    // A read that broke off part way counts as a failure, so half a text is never taken for the
    // goals.
    if (file.error() != QFileDevice::NoError)
        return false;
    text_ = QString::fromUtf8(bytes);
    return true;
}

bool CGoalList::Fits(const QString& text) {
    // Counts bytes, not characters: 600,000 letters "é" need 1,200,000 bytes and exceed the
    // 1,048,576 allowed.
    return text.toUtf8().size() <= kMaxGoalsBytes;
}

bool CGoalList::Save(const QString& path) const {
    const QByteArray bytes = text_.toUtf8();
    if (bytes.size() > kMaxGoalsBytes)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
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
