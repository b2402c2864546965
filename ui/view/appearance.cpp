#include "ui/view/appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QResource>
#include <QStyleFactory>
#include <QTranslator>

namespace ui {

namespace {
// Registers the compiled-in interface face where it lies in the program
// image: the font engine reads the few glyphs it draws from there instead of
// mapping a CJK font file of many megabytes. Should it fail, the fallback
// faces draw everything.
void registerInterfaceFace()
{
    const QResource resource(QString::fromLatin1(interfaceFaceResource));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                                      static_cast<qsizetype>(resource.size())));
}
}  // namespace

void applyAppearance(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    registerInterfaceFace();
    // The interface face; the installed face of the same design draws
    // whatever it lacks (text typed or pasted into the fields, say), in its
    // Chinese forms whatever the locale.
    QFont font = QApplication::font();
    font.setFamilies({QString::fromLatin1(interfaceFamily), QString::fromLatin1(fallbackFamily)});
    font.setPixelSize(12);
    app.setFont(font);
    QApplication::setWindowIcon(applicationIcon());
}

namespace {
// Qt's Chinese translations write Undo as 撤消, a variant form; the standard
// form today, and the tool's, is 撤销.
class ChineseTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        text.replace(QStringLiteral("撤消"), QStringLiteral("撤销"));
        return text;
    }
};
}  // namespace

bool installChineseTranslations(QCoreApplication &app)
{
    auto *translator = new ChineseTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const char *side : {"128", "256"})
        icon.addFile(QStringLiteral(":/icon/%1.png").arg(QLatin1String(side)));
    return icon;
}

}  // namespace ui
