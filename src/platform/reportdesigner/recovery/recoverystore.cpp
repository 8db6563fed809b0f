/*
 * Stores recovery copies in a private folder of one user. Each copy has a fixed first line, then a
 * single-line JSON header, then the template bytes. The header holds the format, original file,
 * optional template name, UTC time, owner id and name, and the size and SHA-256 of the bytes.
 * write goes through a temporary file that is renamed on commit. copies lists the user's copies,
 * newest first. read checks a copy step by step and reports the first problem it finds in the
 * result instead of throwing. setAside and remove retire copies.
 */
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "common/textutil.h"

#include "common/error.h"
#include "common/messagedialog.h"
#include "platform/os/specialfolders.h"
#include "platform/report/model/report.h"
#include "platform/report/file/templatefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace reportdesigner {

namespace {

// read accepts a file only if its whole first line equals this.
constexpr char kMagic[] = "MORVENDA-RECOVERY";
// The header is one line of JSON; anything longer is not a header.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reentrant lookup into a 4096-byte buffer. When there is no entry or the lookup fails, the number
// itself stands in, so uid 1000 without an entry gives "1000".
QString userName(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QString::number(uid);
}

// The digest as 64 lowercase hex characters; read compares the header's text with this exactly.
QByteArray checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

QString RecoveryStore::defaultFolder()
{
    return os::userStateFolder() + QStringLiteral("/Dalvoren/Morvenda/recovery");
}

// The owner defaults to the real user id of the process.
RecoveryStore::RecoveryStore(QString folder) : RecoveryStore(std::move(folder), ::getuid()) {}

RecoveryStore::RecoveryStore(QString folder, uid_t owner) : m_folder(std::move(folder)), m_owner(owner) {}

// A fresh random name for each call, so two windows never share a file; nothing is created here.
QString RecoveryStore::newCopyPath() const
{
    return m_folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
           QLatin1String(kSuffix);
}

void RecoveryStore::ensureFolder() const
{
    const QFileInfo info(m_folder);
    // The parent folders are made with default modes; only the last folder itself is made private
    // below.
    if (!QDir().mkpath(info.absolutePath())) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "cannot create the folder %1")
                                .arg(common::leftToRight(info.absolutePath())));
    }
    const QByteArray native = QFile::encodeName(m_folder);
    // Made 0700 from the start (umask can only take bits away), so it is never open to others; an
    // existing folder is accepted and checked next.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "cannot create the folder %1: %2")
                                .arg(common::leftToRight(m_folder), common::isolated(systemError(errno))));
    }
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path fails the folder test below.
    if (::lstat(native.constData(), &st) != 0) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "cannot use the folder %1: %2")
                                .arg(common::leftToRight(m_folder), common::isolated(systemError(errno))));
    }
    // A folder made by another user is refused rather than used or taken over.
    if (!S_ISDIR(st.st_mode) || st.st_uid != m_owner) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "the folder %1 is not a folder of this user")
                                .arg(common::leftToRight(m_folder)));
    }
    // A mode of 0755, for example, has 055 in these bits, so it is set back to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "cannot make the folder %1 private: %2")
                                .arg(common::leftToRight(m_folder), common::isolated(systemError(errno))));
    }
}

void RecoveryStore::write(const QString& path, const QString& originalFile, const QDateTime& time,
                          const QByteArray& templateBytes, const QString& templateName) const
{
    // Throws common::Error when the folder cannot be made or is not private to the owner.
    ensureFolder();
    QJsonObject header;
    header.insert(QStringLiteral("format"), kFormatVersion);
    header.insert(QStringLiteral("file"), originalFile);
    // Only when there is one: a host with a single template writes what it always wrote.
    if (!templateName.isEmpty()) {
        header.insert(QStringLiteral("template"), templateName);
    }
    // Stored in UTC with milliseconds; read parses it with the same format.
    header.insert(QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs));
    // The uid is recorded so read can refuse a copy made for another user even when the file's own
    // owner matches.
    header.insert(QStringLiteral("owner"), qint64(m_owner));
    header.insert(QStringLiteral("user"), userName(m_owner));
    // Size and checksum let read tell a cut-short or altered copy from a good one.
    header.insert(QStringLiteral("size"), qint64(templateBytes.size()));
    header.insert(QStringLiteral("sha256"), QString::fromLatin1(checksum(templateBytes)));

    // Everything goes into a temporary file that commit renames over the path, so the path holds
    // either the previous complete copy or the new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "cannot write %1: %2")
                                .arg(common::leftToRight(path), common::isolated(file.errorString())));
    }
    // Private before the first byte goes in; the rename keeps the mode.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(kMagic);
    file.write("\n");
    // Compact JSON escapes newlines inside strings, so the header is exactly one line; read splits
    // on the first two newlines.
    file.write(QJsonDocument(header).toJson(QJsonDocument::Compact));
    file.write("\n");
    file.write(templateBytes);
    // commit also fails when any earlier write failed, and then the old file stays.
    if (!file.commit()) {
        throw common::Error(QCoreApplication::translate("reportdesigner", "cannot write %1: %2")
                                .arg(common::leftToRight(path), common::isolated(file.errorString())));
    }
}

QStringList RecoveryStore::copies() const
{
    struct stat folder {};
    // A missing folder, or one that is a link or another user's, lists nothing.
    if (::lstat(QFile::encodeName(m_folder).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        folder.st_uid != m_owner) {
        return {};
    }
    struct Entry {
        QString path;
        qint64 modified;
    };
    std::vector<Entry> entries;
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QString path = m_folder + QLatin1Char('/') + name;
        struct stat st {};
        // Links, non-regular files and other users' files are skipped.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != m_owner) {
            continue;
        }
        // The time in nanoseconds: 1700000000 s and 5 ns give 1700000000000000005, well within
        // qint64.
        entries.push_back({path, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }
    // Newest first; copies with equal times come in no set order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.modified > b.modified; });
    QStringList paths;
    for (const Entry& e : entries) {
        paths.append(e.path);
    }
    return paths;
}

RecoveryCopy RecoveryStore::read(const QString& path) const
{
    RecoveryCopy copy;
    copy.path = path;
    // Marks the copy broken, drops any bytes taken so far and returns it as it stands.
    const auto broken = [&](const QString& why) {
        copy.problem = RecoveryCopy::Problem::Broken;
        copy.problemText = why;
        copy.templateBytes.clear();
        return copy;
    };

    // The owner is checked on the opened file itself, so that nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return broken(QCoreApplication::translate("reportdesigner", "it cannot be opened: %1")
                          .arg(common::isolated(systemError(errno))));
    }
    struct stat st {};
    // A failed fstat or a non-regular file is reported as Foreign as well.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != m_owner) {
        ::close(fd);
        copy.problem = RecoveryCopy::Problem::Foreign;
        copy.problemText = QCoreApplication::translate("reportdesigner", "it belongs to another user");
        return copy;
    }
    // The largest template plus room for the header; anything bigger is refused before it is read.
    const qint64 limit = report::TemplateFile::kMaxFileBytes + kMaxHeaderBytes;
    if (st.st_size > limit) {
        ::close(fd);
        return broken(QCoreApplication::translate("reportdesigner", "it is larger than any template can be"));
    }
    QFile file;
    // The QFile takes over the descriptor and closes it; if that fails, it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return broken(QCoreApplication::translate("reportdesigner", "it cannot be read"));
    }
    const QByteArray data = file.read(limit + 1);
    file.close();

    const qsizetype firstEnd = data.indexOf('\n');
    if (firstEnd < 0 || data.left(firstEnd) != QByteArray(kMagic)) {
        return broken(QCoreApplication::translate("reportdesigner", "it is not a recovery copy"));
    }
    const qsizetype headerEnd = data.indexOf('\n', firstEnd + 1);
    // The header runs from after the first newline up to the second one and is bounded like the
    // first line.
    if (headerEnd < 0 || headerEnd - firstEnd > kMaxHeaderBytes) {
        return broken(QCoreApplication::translate("reportdesigner", "its description is cut short"));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data.mid(firstEnd + 1, headerEnd - firstEnd - 1), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return broken(QCoreApplication::translate("reportdesigner", "its description cannot be read (%1)")
                          .arg(common::isolated(error.errorString())));
    }
    const QJsonObject header = document.object();
    // The header fields are read before the checks, so even an older, newer or foreign copy
    // reports its file, time and user; a missing format reads as 0, which counts as older.
    copy.format = header.value(QStringLiteral("format")).toInt(0);
    copy.originalFile = header.value(QStringLiteral("file")).toString();
    copy.templateName = header.value(QStringLiteral("template")).toString();
    copy.time = QDateTime::fromString(header.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    // A missing owner reads as -1, which becomes the largest uid_t and matches no one in practice.
    copy.owner = uid_t(header.value(QStringLiteral("owner")).toInteger(-1));
    copy.ownerName = header.value(QStringLiteral("user")).toString();

    // The format is checked before the owner, so a copy in another format is reported as such
    // whoever made it.
    if (copy.format < kFormatVersion) {
        copy.problem = RecoveryCopy::Problem::OlderFormat;
        copy.problemText =
            QCoreApplication::translate(
                "reportdesigner",
                "it was written by an older version of the program (format %1, this version reads format %2)")
                .arg(common::isolated(QString::number(copy.format)))
                .arg(common::isolated(QString::number(kFormatVersion)));
        return copy;
    }
    if (copy.format > kFormatVersion) {
        copy.problem = RecoveryCopy::Problem::NewerFormat;
        copy.problemText =
            QCoreApplication::translate(
                "reportdesigner",
                "it was written by a newer version of the program (format %1, this version reads format %2)")
                .arg(common::isolated(QString::number(copy.format)))
                .arg(common::isolated(QString::number(kFormatVersion)));
        return copy;
    }
    if (copy.owner != m_owner) {
        copy.problem = RecoveryCopy::Problem::Foreign;
        copy.problemText = QCoreApplication::translate("reportdesigner", "it was made for another user");
        return copy;
    }
    // Everything after the header's newline is the template.
    copy.templateBytes = data.mid(headerEnd + 1);
    if (!copy.time.isValid()) {
        return broken(QCoreApplication::translate("reportdesigner", "its time cannot be read"));
    }
    // A missing size reads as -1 and never matches. With a header size of 5000 and 4096 bytes
    // left, the result is "4096 of 5000".
    if (copy.templateBytes.size() != header.value(QStringLiteral("size")).toInteger(-1)) {
        return broken(QCoreApplication::translate("reportdesigner", "it is cut short (%1 of %2 bytes)")
                          .arg(common::isolated(QString::number(copy.templateBytes.size())))
                          .arg(common::isolated(QString::number(header.value(QStringLiteral("size")).toInteger(-1)))));
    }
    if (checksum(copy.templateBytes) != header.value(QStringLiteral("sha256")).toString().toLatin1()) {
        return broken(QCoreApplication::translate("reportdesigner", "its content does not match its checksum"));
    }
    // The last check parses the template into a throwaway report, so a copy that passes can be
    // loaded.
    try {
        report::Report probe;
        probe.loadFromData(copy.templateBytes);
    } catch (const std::exception& e) {
        return broken(QCoreApplication::translate("reportdesigner", "the template in it cannot be read: %1")
                          .arg(common::isolated(common::errorText(e))));
    }
    return copy;
}

QString RecoveryStore::setAside(const QString& path)
{
    // An earlier copy set aside under this name is replaced; an empty result means the rename
    // failed and the copy stays where it was.
    const QString aside = path + QStringLiteral(".unused");
    QFile::remove(aside);
    return QFile::rename(path, aside) ? aside : QString();
}

bool RecoveryStore::remove(const QString& path)
{
    // True when the file was removed or was not there; false only when it is still there.
    return QFile::remove(path) || !QFileInfo::exists(path);
}

} // namespace reportdesigner
