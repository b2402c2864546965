// Our reading of DedeTemplate files, as JSON lines in the form of dump.php:
// the tags pass by pass (names, attributes, their text with the compiled PHP
// left out) and the checker's findings.
//
//   dump_dedetemplate [--dedetemplate] FILE…
//
// --dedetemplate reads every file as DedeTemplate, wherever it lies.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

#include "dede/check.h"
#include "dede/dedetemplate.h"
#include "dede/encoding.h"

int main(int argc, char *argv[])
{
    // Starts as Auto and becomes DedeTemplate once the flag is met, so the flag only affects files
    // named after it on the command line.
    dede::Engine engine = dede::Engine::Auto;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (path == u"--dedetemplate") {
            engine = dede::Engine::DedeTemplate;
            continue;
        }
        QFile file(path);
        // An unreadable file ends the run with status 2; lines already printed for earlier files
        // stay on stdout.
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        // The DedeTemplate reading, the tag spans and the checker all use this one decoded text,
        // so the spans index into it.
        const QString text = dede::decode(file.readAll(), dede::Encoding::Auto).text;
        // The lazy match removes each PHP block on its own, without swallowing the text between
        // two blocks, along with one line break that follows it. Static, so it is compiled once
        // for all files.
        static const QRegularExpression php(u"<\\?php.*?\\?>(\r\n)?"_qs,
                                            QRegularExpression::DotMatchesEverythingOption);
        // Removes the tag name and one whitespace character, so "if2 $a>1" gives "$a>1".
        static const QRegularExpression stripped(u"^if[0-9]*[\r\n\t ]"_qs);
        QJsonArray tags;
        const dede::DtReading reading = dede::readDedeTemplate(text);
        for (qsizetype k = 0; k < reading.tags.size(); ++k) {
            const dede::DtTag &t = reading.tags[k];
            // Skipping with continue still advances k, which keeps reading.seen[k] paired with
            // tags[k].
            if (t.fault != dede::DtFault::None)
                continue;  // DedeTemplate lists no tag it gave up on
            QJsonObject items;
            for (const dede::DtAttribute &a : t.attributes)
                items.insert(a.name, a.value);
            // A dotted name becomes "name" only when no explicit name attribute was given.
            if (!t.dotted.isEmpty() && !items.contains(u"name"_qs))
                items.insert(u"name"_qs, t.dotted);
            // Matches "if", "if1", "if2" and so on, but not "ifx".
            if (QRegularExpression(u"^if[0-9]*$"_qs).match(t.name).hasMatch())
                items.insert(u"condition"_qs,
                             text.mid(t.tagPart.start, t.tagPart.end - t.tagPart.start).remove(stripped));
            tags.append(QJsonObject{{u"pass"_qs, t.depth},
                                    {u"name"_qs, t.name},
                                    {u"items"_qs, items},
                                    {u"text"_qs, QString(reading.seen[k]).remove(php)}});
        }
        dede::CheckOptions options;
        options.filePath = path;
        options.engine = engine;
        QList<dede::Finding> findings = dede::check(text, options);
        QJsonArray found;
        for (const dede::Finding &f : findings)
            found.append(QJsonObject{{u"rule"_qs, f.rule}, {u"line"_qs, f.line}, {u"message"_qs, f.message}});
        // With Auto, this reports the engine that engineFor picks for this text and options.
        const QJsonObject line{{u"file"_qs, path},
                               {u"engine"_qs, dede::engineWord(dede::engineFor(text, options))},
                               {u"tags"_qs, tags},
                               {u"findings"_qs, found}};
        std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputc('\n', stdout);
    }
    // Findings do not change the exit status.
    return 0;
}
