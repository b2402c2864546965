// What the checker knows of the site a template belongs to: the PHP version
// it runs on, its style folder (cfg_df_style), the tags its own tag libraries
// add, and the settings of a configuration file found beside the templates.
// No widgets: the command line, the window and the language server share it.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "dede/check.h"
#include "dede/php_version.h"

namespace dede {

// How a tag's library reads the text between its opener and its closer.
enum class InnerRead {
    Fields,  // [field:…] tags, as most libraries do
    Tags,    // {dede:…} tags, as a page (channelartlist, flinktype)
    None,    // not read as a template at all (PHP code, or a single tag)
};

// A tag that is not one of DedeCMS's own, or one whose library the site has
// changed: learned from the site's include/taglib/NAME.lib.php or given in the
// configuration file.
struct SiteTag {
    QString name;
    QStringList attributes;  // every attribute it reads
    QHash<QString, QString> defaults;
    QStringList fields;  // what [field:…] can name in its inner template; empty when unknown
    InnerRead inner = InnerRead::Fields;
    bool innerGiven = false;  // a configuration file wrote `inner` for it
    QString source;           // where it was learned: "include/taglib/mytag.lib.php" or "dede-check.ini:12"
};

// Reads a tag library the way its attributes were gathered for DedeCMS's own
// tags: the FillAttsDefault list with its defaults, the $ctag->GetAtt('…')
// calls, and the namespace its inner template is read in. `name` is the tag.
SiteTag readTagLibrary(const QString &name, const QByteArray &php);

// The settings of a configuration file, dede-check.ini.
struct Config {
    QString path;  // the file; empty when there is none
    std::optional<PhpVersion> php;
    QString style;  // cfg_df_style; empty when not set
    // By rule id: the severity it is raised or lowered to; nullopt turns it off.
    QHash<QString, std::optional<Severity>> severities;
    QList<SiteTag> tags;
    QStringList exclude;  // wildcard patterns, relative to the file's folder
    // Whether a path (absolute) is one the configuration leaves out.
    bool excludes(const QString &path) const;
};

struct ConfigError {
    QString file;
    int line = 0;  // 0: the file as a whole
    QString message;
};

// The name of the configuration file looked for beside the templates.
inline constexpr char16_t configFileName[] = u"dede-check.ini";

// Parses a configuration file's text; on a fault returns nullopt and says
// where and what in `error`.
std::optional<Config> parseConfig(const QString &path, const QString &text, ConfigError &error);
// Reads and parses a configuration file.
std::optional<Config> loadConfig(const QString &path, ConfigError &error);
// The nearest dede-check.ini in the folder of `path` (a file or folder) or a
// folder above it; empty when there is none.
QString findConfig(const QString &path);

// The site root: the nearest folder at or above `path` that holds a folder
// named templets; empty when there is none.
QString findSiteRoot(const QString &path);

// A site as the checker sees it: its root, and the tags its own tag libraries
// and its configuration add.
struct Site {
    QString root;  // the folder that holds templets/; empty when unknown
    // The style the site's own settings name (cfg_df_style in
    // data/config.cache.inc.php, which DedeCMS writes); empty when unknown.
    QString style;
    QHash<QString, SiteTag> tags;  // by name, in lower case
};

// Learns the sites of the files it is asked about, each once: a folder check
// or a language server sees many files of one site.
class Sites {
public:
    // The site of the template at `path` (absolute). Never null.
    std::shared_ptr<const Site> siteOf(const QString &path, const Config &config);

private:
    QHash<QString, std::shared_ptr<const Site>> byRoot;
};

// Fills in what the checker needs from a configuration; a version or style
// given explicitly (the command line, the window) wins over the
// configuration's, and the configuration's over the site's own setting.
void applyConfig(CheckOptions &options, const Config &config);

}  // namespace dede
