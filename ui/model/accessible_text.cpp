/*
 * Builds the accessible name and description of a control from its window's spec. A field takes
 * the text of the label beside it. A push button takes its caption, joined to the labels of the
 * fields its Compose action reads or to the caption of the dialog it opens. Every other case gets
 * an empty name.
 */
#include "ui/model/accessible_text.h"

#include <QStringList>

#include "ui/model/compose.h"

namespace ui {

QString accessibleName(const Catalogue &catalogue, const WindowSpec &window, std::span<const ControlSpec> table,
                       const ControlSpec &control, const Action *action)
{
    if (holdsText(control.kind)) {
        const ControlSpec *label = labelBeside(table, control);
        return label ? labelText(label->text) : QString();
    }
    if (!action || control.kind != ControlKind::PushButton)
        return {};
    const QString caption = fromUtf8(control.text);
    if (action->kind == ActionKind::Compose) {
        QStringList labels;
        for (std::size_t i = 0; i < action->pieceCount; ++i) {
            if (!action->pieces[i].isField)
                continue;
            // Only field pieces name controls; a piece whose control or label cannot be found adds
            // nothing.
            const Located field = locate(window, action->pieces[i].text);
            if (const ControlSpec *label = field.control ? labelBeside(field.table, *field.control) : nullptr)
                labels << labelText(label->text);
        }
        // Two labelled fields give caption：label1、label2; with no labelled field the button gets
        // no name at all, not its bare caption.
        return labels.isEmpty() ? QString() : caption + u'：' + labels.join(u'、');
    }
    if (action->kind == ActionKind::ShowDialog)
        if (const WindowSpec *opened = catalogue.dialog(action->text); opened && !opened->caption.empty())
            return caption + u'：' + fromUtf8(opened->caption);
    return {};
}

QString accessibleDescription(const Action &action)
{
    QString text = writtenText(action);
    // CRLF pairs become single newlines, so each line break in the description is one character.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace ui
