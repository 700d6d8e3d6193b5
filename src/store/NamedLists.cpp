/*
 * Keeps lists of texts in a record store, one database per list and one record per item, each
 * holding a single text property. A fixed table gives the list names and their first items;
 * EnsureNamedList creates a list from it, after which the other functions read, search and edit
 * the list. Each call opens the database anew, so no position or state is carried from one call to
 * the next.
 */
#include "store/NamedLists.h"

#include "store/StoreDatabase.h"

namespace zel {

namespace {

// Reads one character per byte, so a default with letters outside Latin-1 would come out garbled.
QStringList Texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromLatin1(item);
    return list;
}

StoreProperty ItemProp(const QString& text) {
    return StoreProperty::MakeText(kListItemIdent, text);
}

// Must name the same property and kind as the Create call in CreateListIfMissing; the searches by
// ItemProp depend on it too.
bool OpenList(StoreDatabase& db, const QString& listName) {
    return db.Open(listName, PropKind::Text, kListItemIdent);
}

}  // namespace

// The names are the database names in the store, so renaming one here makes EnsureNamedList start
// a new list and leaves the old items behind. Changed defaults reach only lists that do not exist
// yet.
const std::vector<NamedListInfo>& NamedLists() {
    static const std::vector<NamedListInfo> kLists = {
        {QStringLiteral("ZelProList"),
         Texts({"Chicken", "Turkey", "Fish", "Salmon", "Tuna", "Crab", "Lobster", "Shrimp", "Steak",
                "Lean Ground Beef", "Ham", "Egg Whites", "Cottage Cheese"})},
        {QStringLiteral("ZelCarbList"),
         Texts({"Potato", "Yogurt", "Wheat Bread", "Brown Rice", "Wild Rice", "Pasta", "Oatmeal",
                "Beans", "Corn", "Strawberries", "Melon", "Apple", "Orange"})},
        {QStringLiteral("ZelVegList"),
         Texts({"Broccoli", "Asparagus", "Lettuce", "Salad", "Carrots", "Cauliflower",
                "Green Beans", "Spinach", "Tomato", "Peas", "Brussels Sprouts", "Celery",
                "Zucchini"})},
        {QStringLiteral("ZelSuppList"), {}},
        {QStringLiteral("ZelChestList"), Texts({"Dumbbell Bench Press", "Incline Dumbbell Press",
                                                "Dumbbell Flyes", "Barbell Bench Press"})},
        {QStringLiteral("ZelShldrList"), Texts({"Seated Dumbbell Press", "Standing Barbell Press",
                                                "Side Raises", "Bent Over Raises"})},
        {QStringLiteral("ZelBackList"), Texts({"Wide Grip Pulldowns", "One Arm Rows",
                                               "Reverse Grip Pulldowns", "Dumbbell Pullovers"})},
        {QStringLiteral("ZelTricepsList"), Texts({"Dumbbell Extensions", "Close Grip Pushdowns",
                                                  "Bench Dips", "Lying Dumbbell Extensions"})},
        {QStringLiteral("ZelBicepsList"), Texts({"Incline Dumbbell Curls", "Seated Dumbbell Curls",
                                                 "Standing Barbell Curls", "Hammer Curls"})},
        {QStringLiteral("MiscUpperList"), {}},
        {QStringLiteral("ZelQuadsList"),
         Texts({"Barbell Squats", "Knee Extensions", "Leg Press", "Dumbbell Squats"})},
        {QStringLiteral("ZelHamstringsList"), Texts({"Dumbbell Lunges", "Standing Leg Curls",
                                                     "Lying Leg Curls", "Straight Leg Deadlifts"})},
        {QStringLiteral("ZelCalvesList"), Texts({"Seated Calf Raises", "Standing Calf Raises",
                                                 "One Leg Calf Raise", "Angled Calf Raise"})},
        {QStringLiteral("ZelAbsList"),
         Texts({"Floor Crunches", "Twist Crunches", "Decline Sit Ups", "Bent Knee Leg Raises"})},
        {QStringLiteral("MiscLower1List"), {}},
        {QStringLiteral("MiscLower2List"), {}},
        {kAerobicList, Texts({"Bike", "Run", "Swim"})},
        {QStringLiteral("ZelCourseList"), {}},
        {kUserList, {kAddNewUserEntry, kDefaultUserEntry}},
    };
    return kLists;
}

// An unknown name gives the same empty result as a list without defaults, such as ZelSuppList.
QStringList DefaultItems(const QString& listName) {
    for (const NamedListInfo& list : NamedLists()) {
        if (list.name == listName)
            return list.defaults;
    }
    return {};
}

// Each name must match an entry of NamedLists letter for letter, or DefaultItems finds no defaults
// for it. A number outside the two groups, such as 1107, gives a null string.
QString ListNameForCategory(int exerciseType) {
    switch (exerciseType) {
        case 1101:
            return QStringLiteral("ZelChestList");
        case 1102:
            return QStringLiteral("ZelShldrList");
        case 1103:
            return QStringLiteral("ZelBackList");
        case 1104:
            return QStringLiteral("ZelTricepsList");
        case 1105:
            return QStringLiteral("ZelBicepsList");
        case 1106:
            return QStringLiteral("MiscUpperList");
        case 1201:
            return QStringLiteral("ZelQuadsList");
        case 1202:
            return QStringLiteral("ZelHamstringsList");
        case 1203:
            return QStringLiteral("ZelCalvesList");
        case 1204:
            return QStringLiteral("ZelAbsList");
        case 1205:
            return QStringLiteral("MiscLower1List");
        case 1206:
            return QStringLiteral("MiscLower2List");
        default:
            return QString();
    }
}

// An existing list counts as success whatever it holds, so one that the user has emptied is not
// filled again.
bool CreateListIfMissing(RecordStore& store, const QString& listName, const QStringList& items) {
    if (StoreDatabase::Exists(store, listName))
        return true;
    // A list created without its defaults would never get them: both or neither.
    StoreTransaction transaction(store);
    // This and the later failures return before Commit, leaving the transaction uncommitted.
    if (!StoreDatabase::Create(store, listName, kDatabaseType, PropKind::Text, kListItemIdent))
        return false;
    if (!items.isEmpty()) {
        StoreDatabase db(store);
        if (!OpenList(db, listName))
            return false;
        // Items are added in the order given and without the duplicate test of AddListItem, so the
        // caller must pass distinct texts.
        for (const QString& item : items) {
            StoreRecord record;
            record.AddProp(ItemProp(item));
            if (!db.AddRecord(record))
                return false;
        }
    }
    return transaction.Commit();
}

bool EnsureNamedList(RecordStore& store, const QString& listName) {
    return CreateListIfMissing(store, listName, DefaultItems(listName));
}

// Returns what can be read even when part of the list is damaged, and reports the first problem
// through damage, which is set to empty when there was none. A limit of 0 or less returns no
// items.
QStringList ReadListItems(RecordStore& store, const QString& listName, int limit, QString* damage) {
    QStringList items;
    QString problem;
    StoreDatabase db(store);
    if (OpenList(db, listName)) {
        StoreRecord record;
        // The limit counts items kept, not records visited: with limit 2 and an unreadable first
        // record, the second and third are returned.
        for (bool on = db.SeekFirst(); on && items.size() < limit; on = db.SeekNext()) {
            if (!db.ReadCurrent(record)) {
                // Saved at once and only the first time, because later calls on db may change
                // LastError.
                if (problem.isEmpty())
                    problem = db.LastError();
                continue;
            }
            // A record without the item property ends the reading; items after it are not
            // returned.
            const StoreProperty* item = record.FindProp(kListItemIdent);
            if (!item)
                break;
            items << item->TextValue();
        }
        // A seek returns false both at the end and on an error, so LastError has to tell the two
        // apart.
        if (problem.isEmpty() && !db.LastError().isEmpty())
            problem = db.LastError();
    } else if (StoreDatabase::Exists(store, listName)) {
        // A list that was never created is simply empty; only one that exists but cannot be opened
        // is reported.
        problem = db.LastError();
    }
    if (damage)
        *damage = problem;
    return items;
}

// False also when the list is missing or cannot be opened.
bool ListHasItem(RecordStore& store, const QString& listName, const QString& text) {
    StoreDatabase db(store);
    return OpenList(db, listName) && db.SeekEqual(ItemProp(text));
}

// Does not create the list: a missing one gives Failed, so EnsureNamedList has to come first.
ListEdit AddListItem(RecordStore& store, const QString& listName, const QString& text) {
    StoreDatabase db(store);
    if (!OpenList(db, listName))
        return ListEdit::Failed;
    if (db.SeekEqual(ItemProp(text)))
        return ListEdit::Duplicate;
    StoreRecord record;
    record.AddProp(ItemProp(text));
    return db.AddRecord(record) ? ListEdit::Done : ListEdit::Failed;
}

// DeleteCurrent acts on the record where SeekEqual stopped, so the search must come right before
// it. A list that cannot be opened gives NotFound here, where AddListItem gives Failed.
ListEdit DeleteListItem(RecordStore& store, const QString& listName, const QString& text) {
    StoreDatabase db(store);
    if (!OpenList(db, listName) || !db.SeekEqual(ItemProp(text)))
        return ListEdit::NotFound;
    return db.DeleteCurrent() ? ListEdit::Done : ListEdit::Failed;
}

}  // namespace zel
