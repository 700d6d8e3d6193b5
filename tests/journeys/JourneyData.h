// Days for the journeys, written into the data folder's store before the program starts, as
// an earlier run would have left them.
#pragma once

#include <QDir>
#include <functional>

#include "store/NamedLists.h"
#include "store/Users.h"
#include "utilities/UtilitiesTestData.h"

namespace zel::journey {

// Opens the store of the data folder, hands it to write, and closes it again.
inline void Seed(const QString& dataDir, const std::function<void(RecordStore&)>& write) {
    QString error;
    auto store = RecordStore::Open(QDir(dataDir).filePath(QStringLiteral("store.db")),
                                   RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    write(*store);
}

// A completed workout of some minutes on a day (upper or lower body A, or aerobic slot 1).
inline StoreRecord Completed(const QDate& day, int minutes, std::vector<StoreProperty> more = {}) {
    more.push_back(StoreProperty::MakeInt32(105, 1));
    more.push_back(StoreProperty::MakeUInt16(104, static_cast<std::uint16_t>(minutes)));
    return test::Day(day, std::move(more));
}

// True when the calendar picture shows minutes (red digits) in the cell of the day of the
// month shown, whose first day is a Sunday.
inline bool ShowsMinutes(const QImage& calendar, int day) {
    const int i = (day - 1) / 7, j = (day - 1) % 7;
    const int left = 1 + 34 * j, top = 31 + 36 * i;
    // Under the icon (top + 10 to top + 26); the digits are smoothed at their edges.
    for (int y = top + 27; y < top + 36; ++y)
        for (int x = left + 1; x < left + 34; ++x) {
            const QRgb c = calendar.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100)
                return true;
        }
    return false;
}

}  // namespace zel::journey
