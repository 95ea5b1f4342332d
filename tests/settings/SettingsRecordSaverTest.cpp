/*
 * Checks that saving a settings record changes the edited fields and the CRC and nothing else, and
 * that a save that fails leaves the old file in place. A test writes a record with RecordBuilder,
 * opens it in a SetupModel, edits members and calls save() with a writer. The writer carries out
 * the file operations, so FailingWriter can break one of them at a time. Afterwards the tests
 * compare the bytes, the error and the folder's contents.
 */
#include "RecordBuilder.h"
#include "TempDir.h"

#include "settings/RecordFileWriter.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsRecordSaver.h"
#include "settings/SetupModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class SaveTest : public testing::Test {
protected:
    QString write(const QByteArray& bytes)
    {
        return QString::fromStdString(mDir.write("setup.cfg", bytes.toStdString()).string());
    }
    // Goes through the steps of opening a file: parse the bytes, reset the model, set the path,
    // then load. The reset comes before the load, which would otherwise be undone, and the path is
    // what save() later writes to.
    SetupModel openedOn(const QString& path)
    {
        SettingDictionary dictionary;
        EXPECT_TRUE(SettingsRecord::getSettingDataWithFile(readAll(path), dictionary));
        SetupModel model;
        model.resetData();
        model.setSettingFileUrl(path);
        model.loadSystemData(&dictionary);
        return model;
    }
    // Hidden files are included because the temporary file of a save has a name that starts with a
    // dot; a forgotten one would show here.
    QStringList folderEntries() const
    {
        return QDir(QString::fromStdString(mDir.path().string())).entryList(QDir::Files | QDir::Hidden);
    }

    TempDir mDir;
    RecordFileWriter mWriter;
};

TEST_F(SaveTest, WritesEditedFieldsAndCrcAndKeepsEveryOtherByte)
{
    // The record is not sealed, so its last four bytes hold the pattern and no valid CRC. It still
    // opens, and the CRC found after the save must have been computed by it.
    const QByteArray original = RecordBuilder()
                                    .set("Speaker_On_Off", 0).set("Speaker_Vol", 3)
                                    .set("Mic", 1).set("Mic_Vol", 4)
                                    .set("Video_Resolution_0", 2).set("Video_Resolution_1", 1)
                                    .set("Time_Zone", 16).set("Auto_Event_Ratio", 30).set("Auto_Park_Ratio", 20)
                                    .bytes();
    const QString path = write(original);
    ::chmod(path.toLocal8Bit().constData(), 0640);
    SetupModel model = openedOn(path);
    model.mB32Data = 0;     // microphone off
    model.mB43Data = 2;     // voltage
    model.mSys31Data = 3;   // GMT+9
    model.moveParkingShare(40);

    ASSERT_FALSE(model.save(mWriter).isSet());
    const QByteArray saved = readAll(path);
    ASSERT_EQ(saved.size(), 8192);
    EXPECT_EQ(RecordBuilder::field(saved, "Speaker_On_Off"), 0);
    EXPECT_EQ(RecordBuilder::field(saved, "Speaker_Vol"), 3);
    EXPECT_EQ(RecordBuilder::field(saved, "Mic"), 0);
    // Switching the microphone off must not reset its volume; the same holds for the speaker,
    // which was already off.
    EXPECT_EQ(RecordBuilder::field(saved, "Mic_Vol"), 4);
    EXPECT_EQ(RecordBuilder::field(saved, "Voltage"), 2);
    // The model holds a position in a list and the record a different number: 3 is saved as 21.
    EXPECT_EQ(RecordBuilder::field(saved, "Time_Zone"), 21);
    EXPECT_EQ(RecordBuilder::field(saved, "Auto_Park_Ratio"), 40);
    EXPECT_EQ(RecordBuilder::field(saved, "Auto_Event_Ratio"), 30);
    // Not edited above, yet written: the record held 2 and 1, and the save stores 0 in both.
    EXPECT_EQ(RecordBuilder::field(saved, "Video_Resolution_0"), 0);
    EXPECT_EQ(RecordBuilder::field(saved, "Video_Resolution_1"), 0);
    EXPECT_EQ(static_cast<uint32_t>(RecordBuilder::intAt(saved, 8188)), RecordBuilder::referenceCrc(saved, 8188));

    // Only the written fields and the CRC may differ from the original.
    QByteArray expected = original;
    // Takes the written fields from the saved file, so the comparison below is about the bytes
    // between them. The values themselves are checked above.
    for (const auto& field : model.writtenFields())
        expected.replace(*SettingsRecord::offsetOf(field.key), 4, saved.mid(*SettingsRecord::offsetOf(field.key), 4));
    expected.replace(8188, 4, saved.mid(8188, 4));
    EXPECT_EQ(saved, expected);

    EXPECT_EQ(folderEntries(), QStringList{"setup.cfg"});
    struct stat info {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    // The save puts a new file in the place of the old one, so the permissions have to be carried
    // over; the mask drops the file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(SaveTest, ShortRecordIsReadButNotSaved)
{
    // 600 bytes are enough to hold LNG but not a full record with its CRC at 8188.
    const QByteArray original = RecordBuilder(600).set("LNG", 2).bytes();
    const QString path = write(original);
    SetupModel model = openedOn(path);
    EXPECT_EQ(model.mB61Data, 2);

    const Error error = model.save(mWriter);
    EXPECT_EQ(error.code, SettingsRecordSaver::RecordTooShort);
    EXPECT_NE(error.message.find("600 bytes"), std::string::npos) << error.message;
    EXPECT_EQ(readAll(path), original);
    EXPECT_EQ(folderEntries(), QStringList{"setup.cfg"});
}

TEST_F(SaveTest, FileGoneSinceOpeningIsReported)
{
    const QString path = write(RecordBuilder().bytes());
    SetupModel model = openedOn(path);
    QFile::remove(path);
    // The save reads the file again instead of relying on what was loaded, which is how it notices
    // the loss.
    const Error error = model.save(mWriter);
    EXPECT_EQ(error.code, SettingsRecordSaver::ReadFailed);
    EXPECT_TRUE(folderEntries().isEmpty()) << "a save never creates the record";
}

TEST_F(SaveTest, WriteProtectedRecordIsRefusedAndLeftAsItIs)
{
    const QByteArray original = RecordBuilder().set("Brightness", 10).sealed().bytes();
    const QString path = write(original);
    // Renaming over a file needs write permission for the folder, not for the file. Without a
    // check of its own the save would therefore replace a protected record.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    SetupModel model = openedOn(path);
    model.mSysBrightnessData = 90;

    const Error error = model.save(mWriter);
    EXPECT_EQ(error.code, SettingsRecordSaver::WriteProtected);
    EXPECT_NE(error.message.find("setup.cfg is write-protected"), std::string::npos) << error.message;
    EXPECT_EQ(readAll(path), original);
    EXPECT_EQ(folderEntries(), QStringList{"setup.cfg"});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST_F(SaveTest, ThroughALinkTheTargetIsSavedAndTheLinkStays)
{
    const QByteArray original = RecordBuilder().set("Brightness", 10).sealed().bytes();
    // The target lies in another folder than the link, so the two listings below can tell where
    // temporary files were left.
    const QString target = QString::fromStdString(mDir.write("backup/setup-2024.cfg", original.toStdString()).string());
    const QString link = QString::fromStdString((mDir.path() / "setup.cfg").string());
    ASSERT_TRUE(QFile::link("backup/setup-2024.cfg", link));
    // Only root can give the file to someone else; then the save must keep that owner.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 4321, 4321), 0);
    }
    SetupModel model = openedOn(link);
    model.mSysBrightnessData = 90;

    ASSERT_FALSE(model.save(mWriter).isSet());
    // A rename onto the link's own path would have replaced the link by a regular file.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(RecordBuilder::field(readAll(target), "Brightness"), 90);
    EXPECT_EQ(folderEntries(), QStringList{"setup.cfg"});
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"setup-2024.cfg"});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4321u);
    }
}

// Fails one step of the save the way the system would.
class FailingWriter : public RecordFileWriter {
public:
    // In the order in which a save reaches them; each value names the one operation that goes
    // wrong.
    enum Step { CreateTemp, Write, Sync, Close, TempReadsBackWrong, Rename, RecordReadsBackWrong };
    explicit FailingWriter(Step step) : mStep(step) {}

    // Reads the real bytes and then alters the copy in memory, so the file on disk stays intact
    // and just the comparison after reading back fails.
    bool readFile(const QString& path, QByteArray& bytes) override
    {
        if (!RecordFileWriter::readFile(path, bytes))
            return false;
        const bool isTemp = QFileInfo(path).fileName().startsWith('.');
        // Flips one bit and keeps the length, so a check of the size alone would miss it.
        if (mStep == TempReadsBackWrong && isTemp)
            bytes[100] = static_cast<char>(bytes[100] ^ 1);
        // The record's first read is the original; the second follows the rename.
        if (mStep == RecordReadsBackWrong && !isTemp && ++mRecordReads == 2)
            bytes.chop(1);
        return true;
    }
    int createTempBeside(const QString& target, QString& tempPath) override
    {
        if (mStep == CreateTemp) {
            errno = EACCES;
            return -1;
        }
        return RecordFileWriter::createTempBeside(target, tempPath);
    }
    bool writeAll(int fd, QByteArrayView bytes) override
    {
        if (mStep != Write)
            return RecordFileWriter::writeAll(fd, bytes);
        // Half of the bytes really arrive, 4096 of 8192, as on a full disk; the incomplete
        // temporary file then has to be removed.
        RecordFileWriter::writeAll(fd, bytes.first(bytes.size() / 2));
        errno = ENOSPC;
        return false;
    }
    bool sync(int fd) override
    {
        if (mStep != Sync)
            return RecordFileWriter::sync(fd);
        errno = EIO;
        return false;
    }
    bool close(int fd) override
    {
        // Closes the descriptor for real even when failure is to be reported, so that none leaks.
        // errno is set afterwards, since the call may change it.
        const bool closed = RecordFileWriter::close(fd);
        if (mStep != Close)
            return closed;
        errno = EIO;
        return false;
    }
    bool rename(const QString& from, const QString& to) override
    {
        if (mStep != Rename)
            return RecordFileWriter::rename(from, to);
        errno = EXDEV;
        return false;
    }

private:
    Step mStep;
    // Counts reads made through this writer; openedOn() uses the free readAll() and does not add
    // to it.
    int mRecordReads = 0;
};

TEST_F(SaveTest, InterruptedSaveLeavesTheRecordAsItWas)
{
    struct Case {
        FailingWriter::Step step;
        SettingsRecordSaver::Code code;
        const char* reason;
    };
    // reason is a part of the message: the system's text for errno where a call failed, and the
    // saver's own words where the bytes differ.
    const Case cases[] = {
        {FailingWriter::CreateTemp, SettingsRecordSaver::WriteFailed, "Permission denied"},
        {FailingWriter::Write, SettingsRecordSaver::WriteFailed, "No space left"},
        {FailingWriter::Sync, SettingsRecordSaver::WriteFailed, "Input/output error"},
        {FailingWriter::Close, SettingsRecordSaver::WriteFailed, "Input/output error"},
        {FailingWriter::TempReadsBackWrong, SettingsRecordSaver::VerifyFailed, "did not read back"},
        {FailingWriter::Rename, SettingsRecordSaver::ReplaceFailed, "cross-device"},
        {FailingWriter::RecordReadsBackWrong, SettingsRecordSaver::VerifyFailed, "did not read back"},
    };
    const QByteArray original = RecordBuilder().set("Brightness", 10).sealed().bytes();
    for (const Case& c : cases) {
        const QString path = write(original);
        SetupModel model = openedOn(path);
        model.mSysBrightnessData = 90;
        model.mB11Data = 1;
        // A new writer for each case, so the count of record reads starts at 0 again.
        FailingWriter writer(c.step);

        const Error error = model.save(writer);
        EXPECT_EQ(error.code, c.code) << "step " << c.step;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
        // In the last case the rename has already happened when the error is found, so the save
        // must put the original bytes back.
        EXPECT_EQ(readAll(path), original) << "step " << c.step;
        EXPECT_EQ(folderEntries(), QStringList{"setup.cfg"}) << "step " << c.step;
    }
}

} // namespace
