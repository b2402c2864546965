#include "ui/view/appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QResource>
#include <QStyleFactory>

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
    QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char *>(resource.data()), static_cast<qsizetype>(resource.size())));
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
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const char *side : {"128", "256"})
        icon.addFile(QStringLiteral(":/icon/%1.png").arg(QLatin1String(side)));
    return icon;
}

}  // namespace ui
