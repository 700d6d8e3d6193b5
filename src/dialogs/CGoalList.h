// The goals: one free text of the device, shared by every user, kept in the file goals.dat of
// the data folder as UTF-8. Written through a temporary file renamed into place, so that a
// failed write leaves the old goals whole. A missing or unreadable file reads as no goals.
#pragma once

#include <QString>

namespace zel {

struct Folders;

inline const QString kGoalsFileName = QStringLiteral("goals.dat");
// Goals are a few lines: the largest text (in bytes of the file) that is written and read back.
inline constexpr qint64 kMaxGoalsBytes = 1 << 20;
inline const QString kGoalsTooLong = QStringLiteral(
    "Your goals are too long to be saved (at most 1 MB).  Nothing was saved: shorten them and "
    "click OK again.");

class CGoalList {
public:
    CGoalList() = default;
    explicit CGoalList(QString text) : text_(std::move(text)) {}

    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

    // False (the text then empty) when the file is missing or cannot be read.
    bool Load(const QString& path);
    // False when the file could not be written or the text does not fit; the file on disk is
    // then as it was.
    bool Save(const QString& path) const;
    // Whether the text is within kMaxGoalsBytes, so that what is saved is read back.
    static bool Fits(const QString& text);

private:
    QString text_;
};

QString GoalsFilePath(const Folders& folders);
// What the today page shows: the goals text, empty without a file.
QString ReadGoals(const Folders& folders);
// Nothing is reported when it fails (false).
bool WriteGoals(const Folders& folders, const QString& text);

}  // namespace zel
