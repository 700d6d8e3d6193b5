// The CSV export and the import of version-1 data at every write point they make in the store,
// and the export's six files on a documents folder that is really full.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "support/FaultLoop.h"
#include "support/FullDisk.h"
#include "support/TempStore.h"
#include "utilities/CsvExport.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"
#include "utilities/Version1Import.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::CreateV1;
using test::Day;
using test::DumpStore;
using test::FaultAction;
using test::FaultVfs;
using test::FaultWorld;
using test::FileBytes;
using test::kCsvFiles;
using test::KilledAt;
using test::RunAtEveryWritePoint;
using test::UserDbName;

using P = StoreProperty;

const QDate kDay(2004, 11, 29);

const std::vector<FaultVfs::Fault> kFaults = {FaultVfs::Fault::Full, FaultVfs::Fault::IoError};

const char* FaultName(FaultVfs::Fault fault) {
    return fault == FaultVfs::Fault::Full ? "full disk" : "I/O error";
}

// A user with three days of upper body, aerobic and food each, and one empty upper-body day
// that the export's compact removes: the only change the export makes in the store.
void MakeExportUser(RecordStore& store) {
    CreateUserDbs(store);
    for (int i = 0; i < 3; ++i) {
        const QDate day = kDay.addDays(i);
        AddRecord(store, UserDbName(UserDb::UpperA),
                  Day(day, {P::MakeText(106, "Bench"), P::MakeText(107, "10"),
                            P::MakeDouble(108, 80 + i), P::MakeText(1132, "Felt \"good\", then")}));
        AddRecord(store, UserDbName(UserDb::UpperB), Day(day, {P::MakeText(306, "Row")}));
        AddRecord(store, UserDbName(UserDb::Aerobic),
                  Day(day, {P::MakeText(701, "Run"), P::MakeDouble(722, 4.5 + i)}));
        AddRecord(store, UserDbName(UserDb::Food), Day(day, {P::MakeUInt16(1001, 6 + i)}));
    }
    AddRecord(store, UserDbName(UserDb::UpperA), Day(kDay.addDays(5)));
    AddRecord(store, UserDbName(UserDb::UpperB), Day(kDay.addDays(5)));
}

QByteArray EarlierBytes(const QString& name) {
    return "\"earlier\",\"" + name.toLatin1() + "\"\r";
}

void WriteEarlierFiles(const QString& docs) {
    for (const QString& name : kCsvFiles) {
        QFile file(QDir(docs).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(file.write(EarlierBytes(name)), EarlierBytes(name).size());
    }
}

// The files of an export of MakeExportUser over the earlier files, made on a roomy disk.
const std::map<QString, QByteArray>& FreshFiles();

// Each of the six files is the earlier one byte for byte or the whole new one, and no temporary
// file is left beside them. Returns the names left as they were (a file the export does not
// write counts as new).
QStringList CheckFiles(const QString& docs) {
    QStringList unchanged;
    for (const QString& name : kCsvFiles) {
        const QByteArray bytes = FileBytes(QDir(docs).filePath(name));
        const QByteArray& fresh = FreshFiles().at(name);
        EXPECT_TRUE(bytes == EarlierBytes(name) || bytes == fresh)
            << name.toStdString() << " is damaged: " << bytes.left(80).toStdString();
        if (bytes != fresh)
            unchanged << name;
    }
    QStringList sorted = kCsvFiles;
    sorted.sort();
    EXPECT_EQ(QDir(docs).entryList({QStringLiteral("zel*")}, QDir::Files), sorted)
        << "a temporary file is left behind";
    return unchanged;
}

struct ExportRun {
    ExportResult result;
    QStringList messages;
};

ExportRun Export(RecordStore& store, const QString& docs) {
    RecordingHost host;
    host.AnswerOk();
    ExportRun run;
    run.result = ExportCsv(store, CurrentUser(), docs, host);
    run.messages = host.messages;
    if (!run.result.cancelled) {
        EXPECT_EQ(run.result.notWritten, CheckFiles(docs)) << "the names reported";
    }
    // Never told it worked when something was not written.
    if (!run.result.Complete()) {
        EXPECT_FALSE(run.messages.contains(QStringLiteral("Export successful!")));
        EXPECT_FALSE(host.statuses.contains(QStringLiteral("Export succcessful.")));
    }
    return run;
}

const std::map<QString, QByteArray>& FreshFiles() {
    static const std::map<QString, QByteArray> files = [] {
        std::map<QString, QByteArray> out;
        test::TempStore t;
        MakeExportUser(t.store());
        QTemporaryDir roomy;
        WriteEarlierFiles(roomy.path());
        RecordingHost host;
        host.AnswerOk();
        EXPECT_TRUE(ExportCsv(t.store(), CurrentUser(), roomy.path(), host).Complete());
        for (const QString& name : kCsvFiles)
            out[name] = FileBytes(roomy.filePath(name));
        return out;
    }();
    return files;
}

// The loop copies the data folder's files only: the documents folder is the data folder.
QString Docs(const FaultWorld& w) {
    return w.dir;
}

TEST(CsvImportFaultLoop, ExportLeavesTheStoreAndTheFilesBeforeOrAfter) {
    for (FaultVfs::Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        FaultAction a;
        a.prepare = [](FaultWorld& w) {
            MakeExportUser(*w.store);
            WriteEarlierFiles(Docs(w));
        };
        a.run = [](FaultWorld& w, QString* error) {
            const ExportRun run = Export(*w.store, Docs(w));
            *error = run.messages.join(QLatin1Char('|'));
            return run.result.Complete();
        };
        // The store before or after; the files each on their own (CheckFiles in Export).
        a.state = [](FaultWorld& w) { return DumpStore(*w.store); };
        test::ExpectSound(RunAtEveryWritePoint(a, fault));
    }
}

// The documents folder on a small disk filled to a few sizes: each file is the earlier one byte
// for byte or the whole new one; the names reported are exactly those left as they were; no
// temporary file stays; success only when all six are new.
TEST(CsvImportFaultLoop, ExportOnAFullDocumentsFolderKeepsEachFileWholeAndSaysWhich) {
    qint64 total = 0;
    for (const auto& [name, bytes] : FreshFiles())
        total += bytes.size();
    ASSERT_GT(total, 8192) << "the sizes below should cut the export at different files";

    bool sawPartial = false;
    for (qint64 leave : {qint64(0), qint64(4096), qint64(8192), total / 2, total + 65536}) {
        SCOPED_TRACE(testing::Message() << "free bytes " << leave);
        test::FullDisk disk(256);
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs (needs root)";
        WriteEarlierFiles(disk.Path());
        disk.Fill(leave);
        test::TempStore t;
        MakeExportUser(t.store());
        const ExportRun run = Export(t.store(), disk.Path());

        const QStringList unchanged = run.result.notWritten;  // as CheckFiles found them
        if (!unchanged.isEmpty()) {
            ASSERT_FALSE(run.messages.isEmpty());
            EXPECT_TRUE(run.messages.last().startsWith(QStringLiteral("Export incomplete!")));
            for (const QString& name : unchanged)
                EXPECT_TRUE(run.messages.last().contains(name)) << name.toStdString();
        } else {
            EXPECT_EQ(run.messages.last(), QStringLiteral("Export successful!"));
        }
        if (!unchanged.isEmpty() && unchanged.size() < kCsvFiles.size())
            sawPartial = true;
        disk.Free();
        // With room again the export writes them all.
        EXPECT_TRUE(Export(t.store(), disk.Path()).result.Complete());
        for (const QString& name : kCsvFiles)
            EXPECT_EQ(FileBytes(disk.FilePath(name)), FreshFiles().at(name)) << name.toStdString();
    }
    EXPECT_TRUE(sawPartial) << "no size cut the export between files";
}

// Version-1 data of all four kinds, and a day the user already has (its sets 7 to 12 stay).
void MakeVersion1Store(RecordStore& store) {
    CreateUserDbs(store);
    AddRecord(store, UserDbName(UserDb::UpperA),
              Day(kDay, {P::MakeText(136, "Own set 7"), P::MakeText(1132, "mine")}));
    CreateV1(
        store, "ZelUpperBody",
        {Day(kDay, {P::MakeText(106, "Bench"), P::MakeUInt16(107, 10), P::MakeText(306, "Row")}),
         Day(kDay.addDays(1), {P::MakeText(206, "Fly")})});
    CreateV1(store, "ZelLowerBody",
             {Day(kDay, {P::MakeText(106, "Squat"), P::MakeText(132, "legs")})});
    CreateV1(store, "ZelAerobic",
             {Day(kDay, {P::MakeText(601, "Run"), P::MakeDouble(622, 4.5)}),
              Day(kDay.addDays(2), {P::MakeUInt16(104, 20)})});
    CreateV1(store, "ZelFood", {Day(kDay, {P::MakeUInt16(701, 8), P::MakeText(712, "Eggs")})});
}

bool AllVersion1There(RecordStore& store) {
    for (const char* name : kVersion1Databases) {
        if (!StoreDatabase::Exists(store, QString::fromLatin1(name)))
            return false;
    }
    return true;
}

// While the four version-1 databases stand, the import is still to be done: a rerun converts
// them whole, whichever loops committed before (each writes the same properties again). That
// state counts as "before"; the loop then checks that the rerun leaves exactly the state after.
// Any other state (some of them deleted, or success without the whole change) shows.
QString Version1State(RecordStore& store) {
    if (!AllVersion1There(store)) {
        return DumpStore(store);
    }
    QString out = QStringLiteral("version-1 data still to import\n");
    for (const char* name : kVersion1Databases) {
        out += QString::fromLatin1(name) + QLatin1Char('\n');
        for (const StoreRecord& r : test::ReadAll(store, QString::fromLatin1(name)))
            out += QString::number(r.PropCount()) + QLatin1Char(' ');
        out += QLatin1Char('\n');
    }
    return out;
}

TEST(CsvImportFaultLoop, ImportVersion1LeavesARerunnableStateOrTheWholeImport) {
    for (FaultVfs::Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        FaultAction a;
        a.prepare = [](FaultWorld& w) { MakeVersion1Store(*w.store); };
        a.run = [](FaultWorld& w, QString* error) {
            RecordingHost host;
            const ImportOutcome outcome = ImportVersion1(*w.store, CurrentUser(), host);
            *error = host.messages.join(QLatin1Char('|'));
            if (outcome == ImportOutcome::Imported)
                return true;
            EXPECT_FALSE(host.messages.contains(QStringLiteral("Data successfully imported!")));
            EXPECT_NE(host.Status(), QStringLiteral("Data Successfully Imported"));
            return false;
        };
        a.state = [](FaultWorld& w) { return Version1State(*w.store); };
        test::ExpectSound(RunAtEveryWritePoint(a, fault));
    }
}

std::unique_ptr<RecordStore> OpenChecked(const QString& path) {
    QString error;
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
    EXPECT_TRUE(store) << error.toStdString();
    if (store) {
        EXPECT_TRUE(store->IntegrityCheck()) << store->LastError().toStdString();
    }
    return store;
}

// A crash anywhere in the import: at the next start either all is imported, or the four
// version-1 databases are all there and the import run again gives the same store as one
// import that was never interrupted.
TEST(CsvImportKilledWriter, KilledImportIsWholeOrRerunsToTheSameStore) {
    QTemporaryDir base;
    const QString original = base.filePath(QStringLiteral("store.db"));
    {
        auto store = OpenChecked(original);
        ASSERT_TRUE(store);
        MakeVersion1Store(*store);
    }
    QString expected;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.db"));
        ASSERT_TRUE(QFile::copy(original, path));
        auto store = OpenChecked(path);
        ASSERT_TRUE(store);
        RecordingHost host;
        ASSERT_EQ(ImportVersion1(*store, CurrentUser(), host), ImportOutcome::Imported);
        expected = DumpStore(*store);
    }
    long n = 1;
    int reruns = 0;
    for (; n < 400; ++n) {
        SCOPED_TRACE(testing::Message() << "killed at write point " << n);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.db"));
        ASSERT_TRUE(QFile::copy(original, path));
        const bool killed = KilledAt(n, [&] {
            auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, nullptr);
            RecordingHost host;
            if (store)
                ImportVersion1(*store, CurrentUser(), host);
        });
        if (!killed)
            break;
        auto store = OpenChecked(path);
        ASSERT_TRUE(store);
        if (AllVersion1There(*store)) {
            ++reruns;
            RecordingHost host;
            EXPECT_EQ(ImportVersion1(*store, CurrentUser(), host), ImportOutcome::Imported);
        }
        EXPECT_EQ(DumpStore(*store), expected);
    }
    EXPECT_GT(reruns, 0);
    EXPECT_LT(n, 400) << "the import never finished";
}

}  // namespace
}  // namespace zel
