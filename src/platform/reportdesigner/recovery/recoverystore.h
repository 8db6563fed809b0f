#pragma once
// Recovery copies of unsaved designer work, one file per designer window in a folder that belongs
// to one user. A copy is a short header (format version, the template's own file name, which of the
// host's templates it is, the time, the owner, the length and a checksum of the template) followed
// by the template's bytes, so that a torn or foreign file is recognised before anything in it is
// believed.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace reportdesigner {

struct RecoveryCopy {
    enum class Problem {
        None,
        Foreign,     // not this user's: never read, never offered
        OlderFormat, // written by an older version of the program
        NewerFormat, // written by a newer version of the program
        Broken,      // torn, altered or not a recovery copy at all
    };

    QString path;
    // The template's own file when the copy was made; empty for a template never saved.
    QString originalFile;
    // Which of the host's templates the work is on, in the host's own words; empty in copies made
    // before copies named it (and in copies whose header cannot be read).
    QString templateName;
    QDateTime time; // UTC
    int format = 0;
    uid_t owner = 0;
    QString ownerName;
    QByteArray templateBytes;

    Problem problem = Problem::None;
    // Why the copy cannot be used, for the user.
    QString problemText;
};

class RecoveryStore {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr char kSuffix[] = ".recovery";

    // The user's state folder + "Dalvoren/Morvenda/recovery".
    static QString defaultFolder();

    // owner: the user whose copies this store reads and writes (the process's own by default).
    explicit RecoveryStore(QString folder = defaultFolder());
    RecoveryStore(QString folder, uid_t owner);

    const QString& folder() const { return m_folder; }
    uid_t owner() const { return m_owner; }

    // A fresh name for the copy of one designer window.
    QString newCopyPath() const;

    // Writes a copy in one step (the old one stays whole until the new one is complete), creating
    // the folder readable by its owner only. Throws common::Error.
    void write(const QString& path, const QString& originalFile, const QDateTime& time,
               const QByteArray& templateBytes, const QString& templateName = {}) const;

    // The copies of this store's owner, newest first. Files of another owner, links and other
    // odd entries are passed over without being opened.
    QStringList copies() const;

    // Reads and checks one copy; problem says why it cannot be used.
    RecoveryCopy read(const QString& path) const;

    // Moves a copy that cannot be used out of the way under a name copies() does not list, so that
    // it is reported once and kept for inspection. Returns the new path (empty when it failed).
    static QString setAside(const QString& path);

    static bool remove(const QString& path);

private:
    void ensureFolder() const;

    QString m_folder;
    uid_t m_owner;
};

} // namespace reportdesigner
