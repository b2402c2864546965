// Draws the sample pictures kept in assets/: the page-fragment previews of the
// demo windows, each at its natural size and at twice the size for screens at
// scale 2, and the application icon at the sizes of the desktop's icon theme
// (PNG) and at the two sizes the window shows (raw pixels).
// Everything is painted here with QPainter; nothing is copied from elsewhere.
//
// Usage: QT_QPA_PLATFORM=offscreen make_pictures [output-folder]
//        (default output folder: "assets")

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_layout.h"

namespace {

// ---------------------------------------------------------------- palette

const QColor kLink(0x00, 0x66, 0xcc);       // ordinary link blue
const QColor kTitleLink(0x1a, 0x0d, 0xab);  // search-result title blue
const QColor kText(0x33, 0x33, 0x33);
const QColor kSummary(0x55, 0x55, 0x55);
const QColor kMeta(0x88, 0x88, 0x88);
const QColor kRed(0xcc, 0x00, 0x00);
const QColor kGreenUrl(0x00, 0x80, 0x00);
const QColor kLine(0xe3, 0xe7, 0xec);

// ---------------------------------------------------------------- fonts

QFont uiFont(int px, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// ---------------------------------------------------------------- rich text

struct Span {
    QString text;
    QColor color = kText;
    int px = 13;
    bool bold = false;
    bool underline = false;
};

using Line = std::vector<Span>;

qreal spanWidth(const Span &s) { return QFontMetricsF(uiFont(s.px, s.bold)).horizontalAdvance(s.text); }

qreal lineWidth(const Line &line)
{
    qreal w = 0;
    for (const Span &s : line)
        w += spanWidth(s);
    return w;
}

bool sameStyle(const Span &a, const Span &b)
{
    return a.color == b.color && a.px == b.px && a.bold == b.bold && a.underline == b.underline;
}

void appendText(Line &line, const Span &style, const QString &text)
{
    if (!line.empty() && sameStyle(line.back(), style)) {
        line.back().text += text;
    } else {
        Span s = style;
        s.text = text;
        line.push_back(s);
    }
}

// Breaks a run into tokens: runs of ASCII letters/digits stay together,
// every other character is its own token.
QStringList tokens(const QString &text)
{
    QStringList out;
    QString word;
    for (QChar c : text) {
        const bool ascii = c.unicode() < 128
            && (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-' || c == u'/' || c == u':');
        if (ascii) {
            word += c;
            continue;
        }
        if (!word.isEmpty()) {
            out << word;
            word.clear();
        }
        out << QString(c);
    }
    if (!word.isEmpty())
        out << word;
    return out;
}

bool isClosingPunct(const QString &tok)
{
    static const QString closers = QStringLiteral("，。、！？；：）》」』”’,.!?;:)");
    return tok.size() == 1 && closers.contains(tok.at(0));
}

// Wraps spans into at most maxLines lines of the given width. When
// withEllipsis is set the last line always ends in "..." (the text is an
// excerpt); overflowing text is cut so that the ellipsis still fits.
std::vector<Line> wrapSpans(const std::vector<Span> &spans, qreal width, int maxLines, bool withEllipsis)
{
    struct Tok {
        QString text;
        const Span *style;
    };
    std::vector<Tok> toks;
    for (const Span &s : spans)
        for (const QString &t : tokens(s.text))
            toks.push_back({t, &s});

    std::vector<Line> lines(1);
    bool overflow = false;
    for (size_t i = 0; i < toks.size(); ++i) {
        Line trial = lines.back();
        appendText(trial, *toks[i].style, toks[i].text);
        if (lineWidth(trial) <= width || lines.back().empty()) {
            lines.back() = trial;
            continue;
        }
        if (int(lines.size()) == maxLines) {
            overflow = true;
            break;
        }
        // Do not start a line with closing punctuation: carry the previous
        // character over with it.
        Line next;
        if (isClosingPunct(toks[i].text) && !lines.back().empty() && lines.back().back().text.size() > 1) {
            Span &last = lines.back().back();
            QChar carried = last.text.back();
            last.text.chop(1);
            Span st = last;
            appendText(next, st, QString(carried));
        }
        appendText(next, *toks[i].style, toks[i].text);
        lines.push_back(next);
    }

    if (withEllipsis || overflow) {
        Line &last = lines.back();
        Span style = last.empty() ? spans.back() : last.back();
        auto withDots = [&](Line l) {
            appendText(l, style, QStringLiteral("..."));
            return l;
        };
        // Trim until the ellipsis fits; also drop a trailing punctuation mark
        // so the excerpt does not end in "，...".
        while (!last.empty()) {
            const bool tooWide = lineWidth(withDots(last)) > width;
            const QString &t = last.back().text;
            const bool endsPunct = !t.isEmpty() && isClosingPunct(QString(t.back()));
            if (!tooWide && !endsPunct)
                break;
            last.back().text.chop(1);
            if (last.back().text.isEmpty())
                last.pop_back();
        }
        last = withDots(last);
    }
    return lines;
}

// Draws one line of spans with its baseline at y; returns the x after it.
qreal drawLine(QPainter &p, qreal x, qreal baseline, const Line &line)
{
    for (const Span &s : line) {
        const QFont f = uiFont(s.px, s.bold);
        p.setFont(f);
        p.setPen(s.color);
        p.drawText(QPointF(x, baseline), s.text);
        const qreal w = QFontMetricsF(f).horizontalAdvance(s.text);
        if (s.underline) {
            const qreal uy = std::round(baseline + 2) + 0.5;
            p.setPen(QPen(s.color, 1));
            p.drawLine(QPointF(x, uy), QPointF(x + w, uy));
        }
        x += w;
    }
    return x;
}

qreal drawSpan(QPainter &p, qreal x, qreal baseline, const Span &s) { return drawLine(p, x, baseline, Line{s}); }

// Baseline that vertically centres a font of the given size in a box.
qreal centredBaseline(qreal top, qreal height, int px, bool bold = false)
{
    QFontMetricsF fm(uiFont(px, bold));
    return top + (height - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
}

// Baseline that vertically centres a font of the given size in a row.
qreal rowBaseline(const pictures::Row &r, int px, bool bold = false)
{
    return centredBaseline(r.top, r.height, px, bold);
}

// The row of a picture's layout (picture_layout.h) that the drawing puts
// something into.
const pictures::Row &rowOf(std::string_view picture, std::string_view what)
{
    if (const pictures::Layout *layout = pictures::layoutOf(picture))
        for (const pictures::Row &r : layout->rows)
            if (r.what == what)
                return r;
    std::fprintf(stderr, "no row %.*s in the layout of %.*s\n", int(what.size()), what.data(), int(picture.size()),
                 picture.data());
    std::abort();
}

QRectF rectOf(const pictures::Row &r) { return QRectF(r.left, r.top, r.width, r.height); }

// Warns when what is drawn in a row runs past its left or right end.
void warnIfOutsideRow(const pictures::Row &r, qreal left, qreal right)
{
    if (left < r.left - 0.01 || right > r.right() + 0.01)
        std::fprintf(stderr, "warning: %.*s runs outside its row (%.1f..%.1f of %d..%d)\n", int(r.what.size()),
                     r.what.data(), left, right, r.left, r.right());
}

// ---------------------------------------------------------------- small drawings

void drawStars(QPainter &p, qreal x, qreal baseline, int filled, int total, int px, qreal *endX)
{
    for (int i = 0; i < total; ++i) {
        Span s{i < filled ? QStringLiteral("★") : QStringLiteral("☆"),
               i < filled ? QColor(0xf0, 0x9a, 0x1a) : QColor(0xc8, 0xc8, 0xc8), px};
        x = drawSpan(p, x, baseline, s);
    }
    if (endX)
        *endX = x;
}

void drawPhotoPlaceholder(QPainter &p, const QRectF &r)
{
    p.save();
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0xe6, 0xf0, 0xfa));
    sky.setColorAt(1, QColor(0xf7, 0xfa, 0xfd));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc2, 0x4c));
    p.drawEllipse(QPointF(r.right() - 30, r.top() + 24), 9, 9);
    QPainterPath far;
    far.moveTo(r.left(), r.bottom());
    far.lineTo(r.left() + r.width() * 0.30, r.top() + r.height() * 0.45);
    far.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.72);
    far.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.52);
    far.lineTo(r.right(), r.bottom());
    far.closeSubpath();
    p.setBrush(QColor(0x9f, 0xbc, 0xdb));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), r.bottom());
    near.lineTo(r.left(), r.top() + r.height() * 0.78);
    near.cubicTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.62, r.left() + r.width() * 0.65,
                 r.top() + r.height() * 0.95, r.right(), r.top() + r.height() * 0.74);
    near.lineTo(r.right(), r.bottom());
    near.closeSubpath();
    p.setBrush(QColor(0x6f, 0x9a, 0x74));
    p.drawPath(near);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xcf, 0xd6, 0xdf), 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

// A small application window: title bar, side bar and colour swatches.
void drawScreenshot(QPainter &p, const QRectF &r)
{
    p.save();
    p.fillRect(r, QColor(0xf4, 0xf6, 0xf9));
    const QRectF bar(r.left(), r.top(), r.width(), 14);
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, QColor(0x4a, 0x86, 0xcf));
    g.setColorAt(1, QColor(0x2f, 0x6a, 0xb5));
    p.fillRect(bar, g);
    p.setPen(Qt::NoPen);
    const QColor dots[] = {QColor(0xff, 0x6b, 0x5f), QColor(0xff, 0xc1, 0x3d), QColor(0x3c, 0xc8, 0x5a)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(QPointF(r.left() + 8 + i * 8, bar.center().y()), 2.5, 2.5);
    }
    // side bar with menu items
    const QRectF side(r.left(), bar.bottom(), 28, r.height() - bar.height());
    p.fillRect(side, QColor(0xe3, 0xe9, 0xf1));
    p.setBrush(QColor(0xb9, 0xc6, 0xd6));
    for (int i = 0; i < 6; ++i)
        p.drawRoundedRect(QRectF(side.left() + 5, side.top() + 7 + i * 11, 18, 4), 2, 2);
    p.setBrush(QColor(0x4a, 0x86, 0xcf));
    p.drawRoundedRect(QRectF(side.left() + 5, side.top() + 7 + 11, 18, 4), 2, 2);
    // colour swatches
    const QColor sw[] = {QColor(0xe7, 0x4c, 0x3c), QColor(0xf3, 0x9c, 0x12), QColor(0xf1, 0xc4, 0x0f),
                         QColor(0x2e, 0xcc, 0x71), QColor(0x1a, 0xbc, 0x9c), QColor(0x34, 0x98, 0xdb),
                         QColor(0x9b, 0x59, 0xb6), QColor(0x34, 0x49, 0x5e)};
    const qreal sx = side.right() + 8, sy = bar.bottom() + 8;
    const qreal cw = (r.right() - 8 - sx - 3 * 4) / 4;
    for (int i = 0; i < 8; ++i) {
        p.setBrush(sw[i]);
        p.drawRoundedRect(QRectF(sx + (i % 4) * (cw + 4), sy + (i / 4) * 20, cw, 16), 2, 2);
    }
    // a preview strip and a button
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.setPen(QPen(QColor(0xcc, 0xd5, 0xe0), 1));
    p.drawRect(QRectF(sx + 0.5, sy + 44.5, r.right() - 8 - sx - 1, 14));
    p.setPen(Qt::NoPen);
    QLinearGradient strip(QPointF(sx + 3, 0), QPointF(r.right() - 11, 0));
    strip.setColorAt(0, QColor(0x34, 0x98, 0xdb));
    strip.setColorAt(0.5, QColor(0x2e, 0xcc, 0x71));
    strip.setColorAt(1, QColor(0xf1, 0xc4, 0x0f));
    p.setBrush(strip);
    p.drawRect(QRectF(sx + 3, sy + 47, r.right() - 8 - sx - 6, 9));
    p.setBrush(QColor(0x2f, 0x6a, 0xb5));
    p.drawRoundedRect(QRectF(r.right() - 36, r.bottom() - 12, 28, 8), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xa9, 0xb6, 0xc6), 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

void drawAvatar(QPainter &p, const QRectF &r)
{
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 6, 6);
    p.setClipPath(clip);
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(0xdc, 0xe9, 0xf7));
    bg.setColorAt(1, QColor(0xc3, 0xd7, 0xee));
    p.fillRect(r, bg);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7f, 0x9f, 0xc4));
    const qreal cx = r.center().x();
    p.drawEllipse(QPointF(cx, r.top() + r.height() * 0.38), r.width() * 0.19, r.width() * 0.19);
    p.drawEllipse(QRectF(cx - r.width() * 0.36, r.top() + r.height() * 0.64, r.width() * 0.72, r.height() * 0.70));
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xb4, 0xc6, 0xdb), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.restore();
}

void drawSmiley(QPainter &p, const QPointF &c, qreal radius)
{
    p.save();
    QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    g.setColorAt(0, QColor(0xff, 0xe8, 0x6a));
    g.setColorAt(1, QColor(0xf7, 0xb7, 0x1e));
    p.setBrush(g);
    p.setPen(QPen(QColor(0xd0, 0x8a, 0x0c), 1));
    p.drawEllipse(c, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x3a, 0x0a));
    p.drawEllipse(QPointF(c.x() - radius * 0.35, c.y() - radius * 0.25), radius * 0.13, radius * 0.18);
    p.drawEllipse(QPointF(c.x() + radius * 0.35, c.y() - radius * 0.25), radius * 0.13, radius * 0.18);
    p.setBrush(Qt::NoBrush);
    QPen mouth(QColor(0x5a, 0x3a, 0x0a), radius * 0.16);
    mouth.setCapStyle(Qt::RoundCap);
    p.setPen(mouth);
    const QRectF arc(c.x() - radius * 0.55, c.y() - radius * 0.45, radius * 1.1, radius * 1.0);
    p.drawArc(arc, 200 * 16, 140 * 16);
    p.restore();
}

void dottedHLine(QPainter &p, qreal x1, qreal x2, qreal y, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(c, 1, Qt::CustomDashLine);
    pen.setDashPattern({2, 2});
    p.setPen(pen);
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    p.restore();
}

void solidHLine(QPainter &p, qreal x1, qreal x2, qreal y, const QColor &c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 1));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    p.restore();
}

// A one-pixel edge around r, drawn as strips that keep to whole pixels at
// every scale.
void boxEdge(QPainter &p, const QRectF &r, const QColor &c)
{
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), c);
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), c);
}

// ---------------------------------------------------------------- images

// A white page of w x h pixels drawn at the given scale: every picture below
// paints in the coordinates of its natural size, and at scale 2 the painter
// draws the same shapes and text at twice the size, pixel for pixel sharp.
QImage blankPage(int w, int h, qreal scale)
{
    QImage img(qRound(w * scale), qRound(h * scale), QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::white);
    return img;
}

void setupPainter(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// 1. Boxed list of the latest articles. The window shows 359 x 252 pixels
// of it: the box fills those, nine whole items under its heading.
QImage articleList(qreal scale)
{
    const int W = 365, H = 264;
    QImage img = blankPage(W, H, scale);
    QPainter p(&img);
    setupPainter(p);

    const pictures::Row &boxRow = rowOf("article-list", "box");
    const pictures::Row &heading = rowOf("article-list", "heading");
    const qreal boxW = boxRow.width;
    const QColor border(0xc9, 0xd7, 0xe8);
    const qreal headH = heading.height;
    QLinearGradient head(0, 0, 0, headH);
    head.setColorAt(0, QColor(0xf5, 0xf9, 0xfe));
    head.setColorAt(1, QColor(0xe4, 0xee, 0xf9));
    p.fillRect(QRectF(0, 0, boxW, headH), head);
    solidHLine(p, 0, boxW, headH, border);
    p.fillRect(QRectF(0, 0, boxW, 2), QColor(0x2f, 0x6a, 0xb5));

    // column title with a small accent block
    p.fillRect(QRectF(12, 11, 4, 13), QColor(0x2f, 0x6a, 0xb5));
    const qreal tb = centredBaseline(2, headH - 2, 14, true);
    drawSpan(p, 22, tb, {QStringLiteral("最新文章"), QColor(0x1f, 0x3f, 0x6a), 14, true});
    const Span more{QStringLiteral("更多>>"), kLink, 12};
    drawSpan(p, boxW - 12 - spanWidth(more), centredBaseline(2, headH - 2, 12), more);

    struct Item {
        const char *date;
        const char *title;
    };
    const Item items[] = {
        {"12-08", "网站首页栏目导航的制作技巧"}, {"12-07", "如何为文章列表设置分页显示"},
        {"12-05", "企业网站模板的色彩搭配原则"}, {"12-03", "用 CSS 实现响应式图片布局"},
        {"11-30", "新手建站：域名与空间怎么选"}, {"11-28", "提升网页加载速度的八个方法"},
        {"11-26", "模板标签里日期格式的写法"},   {"11-22", "网站备案前需要准备哪些材料"},
        {"11-19", "图片轮播模块的简单实现"},
    };
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const Item &it = items[i];
        const pictures::Row &row = rowOf("article-list", "item " + std::to_string(i + 1));
        const qreal left = row.left, right = row.right(), top = row.top, rowH = row.height;
        // bullet
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9a, 0xb0, 0xc8));
        p.drawRect(QRectF(left + 1, std::round(top + rowH / 2) - 2, 4, 4));
        const Span date{QString::fromUtf8(it.date), kMeta, 12};
        const qreal dateW = spanWidth(date);
        drawSpan(p, right - dateW, rowBaseline(row, 12), date);
        const Span title{QString::fromUtf8(it.title), kLink, 13};
        const qreal end = drawSpan(p, left + 12, rowBaseline(row, 13), title);
        if (end > right - dateW - 8)
            std::fprintf(stderr, "warning: list title too long: %s\n", it.title);
        if (i + 1 < std::size(items))
            dottedHLine(p, left, right, row.bottom() - 0.5, QColor(0xdd, 0xe3, 0xea));
    }
    boxEdge(p, rectOf(boxRow), border);
    return img;
}

// The title, details and two summary lines of an article or software
// summary, each in its row of the layout.
template <typename DrawDetails>
void drawSummaryRows(QPainter &p, std::string_view picture, const Line &titleLine, DrawDetails drawDetails,
                     const std::vector<Span> &summary)
{
    const pictures::Row &title = rowOf(picture, "title");
    const qreal te = drawLine(p, title.left, rowBaseline(title, 14, true), titleLine);
    warnIfOutsideRow(title, title.left, te);

    const pictures::Row &details = rowOf(picture, "details");
    warnIfOutsideRow(details, details.left, drawDetails(qreal(details.left), rowBaseline(details, 12)));

    const pictures::Row &first = rowOf(picture, "summary 1");
    const auto lines = wrapSpans(summary, first.width, 2, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const pictures::Row &row = rowOf(picture, i == 0 ? "summary 1" : "summary 2");
        drawLine(p, row.left, rowBaseline(row, 13), lines[i]);
    }
    const pictures::Row &rule = rowOf(picture, "rule");
    dottedHLine(p, rule.left, rule.right(), rule.top + 0.5, kLine);
}

// 2. One article summary.
QImage articlePage(qreal scale)
{
    const int W = 725, H = 128;
    QImage img = blankPage(W, H, scale);
    QPainter p(&img);
    setupPainter(p);

    drawPhotoPlaceholder(p, rectOf(rowOf("article-page", "thumbnail")));

    // [category] title
    const Line title{{QStringLiteral("["), kMeta, 14},
                     {QStringLiteral("建站教程"), kLink, 14},
                     {QStringLiteral("]"), kMeta, 14},
                     {QStringLiteral(" "), kMeta, 14},
                     {QStringLiteral("网站栏目结构规划：从需求分析到上线的完整流程"), kLink, 14, true, true}};
    const auto details = [&p](qreal mx, qreal base) {
        mx = drawSpan(p, mx, base, {QStringLiteral("发布时间：2023-12-08 14:32"), kMeta, 12});
        mx = drawSpan(p, mx + 16, base, {QStringLiteral("点击：1286 次"), kMeta, 12});
        mx = drawSpan(p, mx + 16, base, {QStringLiteral("评分："), kMeta, 12});
        mx = drawSpan(p, mx, base, {QStringLiteral("4.6"), QColor(0xe0, 0x6c, 0x00), 12, true});
        return drawSpan(p, mx, base, {QStringLiteral(" 分"), kMeta, 12});
    };
    const std::vector<Span> summary{
        {QStringLiteral("一个网站在动手做模板之前，最好先把栏目结构想清楚：哪些内容放在首页，"
                        "哪些放进列表页，文章页需要显示哪些字段。本文结合一个企业网站的实际案例，"
                        "介绍如何整理需求、画出栏目树、确定每个栏目使用的列表模板和内容模板，"
                        "以及上线前需要检查的细节。"),
         kSummary, 13}};
    drawSummaryRows(p, "article-page", title, details, summary);
    return img;
}

// 3. One software summary.
QImage softwarePage(qreal scale)
{
    const int W = 721, H = 128;
    QImage img = blankPage(W, H, scale);
    QPainter p(&img);
    setupPainter(p);

    drawScreenshot(p, rectOf(rowOf("software-page", "screenshot")));

    const Line title{{QStringLiteral("网页配色助手 2.3 绿色免安装版"), kLink, 14, true, true}};
    const auto details = [&p](qreal mx, qreal base) {
        mx = drawSpan(p, mx, base, {QStringLiteral("上传时间：2023-12-06"), kMeta, 12});
        mx = drawSpan(p, mx + 16, base, {QStringLiteral("软件评级："), kMeta, 12});
        drawStars(p, mx, base, 4, 5, 12, &mx);
        mx = drawSpan(p, mx + 16, base, {QStringLiteral("界面语言："), kMeta, 12});
        mx = drawSpan(p, mx, base, {QStringLiteral("简体中文"), kText, 12});
        return drawSpan(p, mx + 16, base, {QStringLiteral("浏览次数：3562"), kMeta, 12});
    };
    const std::vector<Span> summary{
        {QStringLiteral("专为网页设计者准备的小工具：从图片或网址中提取主色，自动生成协调的配色方案，"
                        "一键复制为十六进制或 RGB 色值，并能预览文字与背景的对比度是否达标。"
                        "软件体积小巧，解压即可使用，不写注册表，适合制作企业网站模板时快速挑选颜色。"),
         kSummary, 13}};
    drawSummaryRows(p, "software-page", title, details, summary);
    return img;
}

// Splits text into spans, marking every occurrence of word in red.
std::vector<Span> highlight(const QString &text, const QString &word, const Span &base)
{
    std::vector<Span> out;
    int from = 0;
    while (true) {
        const int at = text.indexOf(word, from);
        if (at < 0)
            break;
        if (at > from) {
            Span s = base;
            s.text = text.mid(from, at - from);
            out.push_back(s);
        }
        Span h = base;
        h.text = word;
        h.color = kRed;
        out.push_back(h);
        from = at + word.size();
    }
    if (from < text.size()) {
        Span s = base;
        s.text = text.mid(from);
        out.push_back(s);
    }
    return out;
}

// 4. One search result with the pager under it. The window shows 685 x 118
// pixels of it: the result and the whole pager.
QImage searchList(qreal scale)
{
    const int W = 691, H = 147;
    QImage img = blankPage(W, H, scale);
    QPainter p(&img);
    setupPainter(p);

    const QString word = QStringLiteral("模板");

    // title
    const pictures::Row &titleRow = rowOf("search-list", "title");
    const auto title = highlight(QStringLiteral("企业网站模板制作中的十个常见问题及解决办法"), word,
                                 {QString(), kTitleLink, 15, false, true});
    const auto tl = wrapSpans(title, titleRow.width, 1, false);
    const qreal te = drawLine(p, titleRow.left, rowBaseline(titleRow, 15), tl.front());
    warnIfOutsideRow(titleRow, titleRow.left, te);

    // summary
    const auto summary =
        highlight(QStringLiteral("在制作企业网站模板时，经常遇到列表不显示、分页链接错误、缩略图变形等问题。"
                                 "本文逐一分析这些问题出现的原因，给出修改模板标签和样式表的具体做法，"
                                 "帮助你少走弯路，顺利完成网站上线。"),
                  word, {QString(), kSummary, 13});
    const pictures::Row &first = rowOf("search-list", "summary 1");
    const auto lines = wrapSpans(summary, first.width, 2, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const pictures::Row &row = rowOf("search-list", i == 0 ? "summary 1" : "summary 2");
        drawLine(p, row.left, rowBaseline(row, 13), lines[i]);
    }

    // address / category / clicks / date
    const pictures::Row &details = rowOf("search-list", "details");
    const qreal metaBase = rowBaseline(details, 12);
    const qreal x = details.left;
    qreal mx = drawSpan(p, x, metaBase, {QStringLiteral("www.example.com/jianzhan/2023/1208/356.html"), kGreenUrl, 12});
    mx = drawSpan(p, mx + 14, metaBase, {QStringLiteral("分类："), kMeta, 12});
    mx = drawSpan(p, mx, metaBase, {QStringLiteral("建站教程"), kLink, 12});
    mx = drawSpan(p, mx + 14, metaBase, {QStringLiteral("点击：1286"), kMeta, 12});
    mx = drawSpan(p, mx + 14, metaBase, {QStringLiteral("日期：2023-12-08"), kMeta, 12});
    warnIfOutsideRow(details, x, mx);

    const pictures::Row &rule = rowOf("search-list", "rule");
    solidHLine(p, rule.left, rule.right(), rule.top, kLine);

    // pager
    const pictures::Row &pager = rowOf("search-list", "pager");
    const qreal boxTop = pager.top, boxH = pager.height;
    const qreal pb = rowBaseline(pager, 12);
    qreal px = drawSpan(p, pager.left, pb, {QStringLiteral("共 1 页/1 条记录"), kMeta, 12}) + 10;
    struct PageLink {
        QString text;
        bool current;
    };
    const PageLink links[] = {{QStringLiteral("首页"), false},
                              {QStringLiteral("上一页"), false},
                              {QStringLiteral("1"), true},
                              {QStringLiteral("下一页"), false},
                              {QStringLiteral("末页"), false}};
    for (const PageLink &l : links) {
        const Span s{l.text, l.current ? QColor(Qt::white) : kLink, 12, l.current};
        const qreal w = std::max<qreal>(spanWidth(s) + 16, 24);
        const QRectF box(std::round(px) + 0.5, boxTop + 0.5, std::round(w), boxH - 1);
        p.setPen(QPen(l.current ? QColor(0x2f, 0x6a, 0xb5) : QColor(0xcc, 0xd6, 0xe2), 1));
        p.setBrush(l.current ? QColor(0x2f, 0x6a, 0xb5) : QColor(Qt::white));
        p.drawRect(box);
        drawSpan(p, box.left() + (box.width() - spanWidth(s)) / 2, pb, s);
        px = box.right() + 5;
    }
    warnIfOutsideRow(pager, pager.left, px - 5);
    return img;
}

// 5. One visitor comment.
QImage commentList(qreal scale)
{
    const int W = 955, H = 101;
    QImage img = blankPage(W, H, scale);
    QPainter p(&img);
    setupPainter(p);

    drawAvatar(p, rectOf(rowOf("comment-list", "avatar")));

    // name and time, floor number at the right
    const pictures::Row &name = rowOf("comment-list", "name");
    const qreal nameBase = rowBaseline(name, 13, true);
    qreal nx = drawSpan(p, name.left, nameBase, {QStringLiteral("访客A"), kLink, 13, true});
    nx = drawSpan(p, nx + 12, nameBase, {QStringLiteral("发表于 2023-12-08 15:20"), kMeta, 12});
    const Span floorNo{QStringLiteral("#1 楼"), kMeta, 12};
    drawSpan(p, name.right() - spanWidth(floorNo), nameBase, floorNo);

    // comment text followed by a smiley
    const pictures::Row &comment = rowOf("comment-list", "comment");
    const qreal textBase = rowBaseline(comment, 13);
    const qreal tx = drawSpan(p, comment.left, textBase,
                              {QStringLiteral("这篇讲模板标签的文章写得很清楚，照着改了一下首页的"
                                              "文章列表和分页，马上就显示正常了，感谢站长分享！"),
                               kText, 13});
    QFontMetricsF fm(uiFont(13));
    drawSmiley(p, QPointF(tx + 12, textBase - fm.ascent() * 0.36), 8);
    warnIfOutsideRow(comment, comment.left, tx + 22);

    // actions at the right
    const pictures::Row &actions = rowOf("comment-list", "actions");
    const qreal actBase = rowBaseline(actions, 12);
    struct Act {
        QString label;
        QString count;
    };
    const Act acts[] = {{QStringLiteral("支持"), QStringLiteral("(3)")},
                        {QStringLiteral("反对"), QStringLiteral("(0)")},
                        {QStringLiteral("引用"), QString()}};
    qreal total = 0;
    for (const Act &a : acts)
        total += spanWidth({a.label, kLink, 12}) + spanWidth({a.count, kMeta, 12});
    total += 2 * 16;
    qreal ax = actions.right() - total;
    for (const Act &a : acts) {
        ax = drawSpan(p, ax, actBase, {a.label, kLink, 12});
        ax = drawSpan(p, ax, actBase, {a.count, QColor(0xe0, 0x6c, 0x00), 12});
        ax += 16;
    }

    const pictures::Row &rule = rowOf("comment-list", "rule");
    dottedHLine(p, rule.left, rule.right(), rule.top + 0.5, kLine);
    return img;
}

// 6. The page list of a list page: page 3 of 12 with listsize 3 and every
// item (index, pre, pageno, next, end, option, info), in that order, as a
// statically generated list page has it. Each item is a bordered box 23 pixels
// high, 6 apart, 16 from the left and 12 from the top: links are grey without
// underline in 2 x 4 pixels of padding; the current page is bold black on a
// light grey ground; the drop-down is 42 pixels wide for a two-digit page
// count; the summary is light grey with its two numbers darker, each set off
// by 2 pixels, and padded 16 on the left and 10 on the right.
QImage pageList(qreal scale)
{
    const int W = 537, H = 47;
    QImage img = blankPage(W, H, scale);
    QPainter p(&img);
    setupPainter(p);

    const QColor edge(0xe9, 0xe9, 0xe9);
    const QColor linkGrey(0x55, 0x55, 0x55);
    const QColor infoGrey(0x99, 0x99, 0x99);
    const pictures::Row &row = rowOf("page-list", "pages");
    const qreal top = row.top, boxH = row.height, gap = 6, padX = 4;
    const qreal base = centredBaseline(top + 3, 17, 12);
    qreal x = row.left;

    // A bordered item holding one text, its width the text's rounded up.
    auto item = [&](const Span &s, const QColor &ground) {
        const qreal w = std::ceil(spanWidth(s)) + 2 * padX + 2;
        const QRectF box(x, top, w, boxH);
        if (ground.isValid())
            p.fillRect(box.adjusted(1, 1, -1, -1), ground);
        boxEdge(p, box, edge);
        drawSpan(p, x + 1 + padX, base, s);
        x += w + gap;
    };
    item({QStringLiteral("首页"), linkGrey, 12}, {});
    item({QStringLiteral("上一页"), linkGrey, 12}, {});
    for (int n = 1; n <= 7; ++n) {
        if (n == 3)
            item({QString::number(n), QColor(Qt::black), 12, true}, QColor(0xf8, 0xf8, 0xf8));
        else
            item({QString::number(n), linkGrey, 12}, {});
    }
    item({QStringLiteral("下一页"), linkGrey, 12}, {});
    item({QStringLiteral("末页"), linkGrey, 12}, {});

    // The page drop-down showing the current page.
    {
        const QRectF box(x, top, 42 + 2, boxH);
        boxEdge(p, box, edge);
        const QRectF field(box.left() + 1, box.top() + 2, 42, boxH - 4);
        p.fillRect(field, Qt::white);
        boxEdge(p, field, QColor(0xa9, 0xa9, 0xa9));
        drawSpan(p, field.left() + 4, base, {QStringLiteral("3"), QColor(Qt::black), 12});
        const QPointF tip(field.right() - 9, field.center().y() + 2);
        QPainterPath arrow;
        arrow.moveTo(tip);
        arrow.lineTo(tip + QPointF(-4, -4));
        arrow.lineTo(tip + QPointF(4, -4));
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(0x33, 0x33, 0x33));
        x += box.width() + gap;
    }

    // The summary: page count and record count.
    {
        const Span words[] = {{QStringLiteral("共 "), infoGrey, 12},
                              {QStringLiteral("12"), linkGrey, 12},
                              {QStringLiteral("页"), infoGrey, 12},
                              {QStringLiteral("116"), linkGrey, 12},
                              {QStringLiteral("条"), infoGrey, 12}};
        qreal textW = 0;
        for (const Span &s : words)
            textW += spanWidth(s) + (s.color == linkGrey ? 4 : 0);
        const QRectF box(x, top, std::ceil(textW) + 16 + 10 + 2, boxH);
        boxEdge(p, box, edge);
        qreal tx = box.left() + 1 + 16;
        for (const Span &s : words) {
            const qreal margin = s.color == linkGrey ? 2 : 0;
            tx = drawSpan(p, tx + margin, base, s) + margin;
        }
        x = box.right();
    }
    warnIfOutsideRow(row, row.left, x);  // 16 pixels free at the right as at the left
    return img;
}

// 7. Application icon: rounded tile, a bold "{ }" tag mark around the
// character 砚, and a ripple line suggesting a river.
// The icon at 16 pixels, where the braces and the ripples of the large one
// would blur into the tile: the tile and the character alone, on whole pixels.
QImage smallAppIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    setupPainter(p);
    const QRectF tile(0, 0, size, size);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, size * 0.2, size * 0.2);
    QLinearGradient bg(tile.topLeft(), tile.bottomRight());
    bg.setColorAt(0, QColor(0x25, 0x5f, 0x9a));
    bg.setColorAt(1, QColor(0x15, 0x35, 0x5e));
    p.fillPath(tilePath, bg);
    QFont f = uiFont(size - 4, true);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xe3, 0x9a));
    p.drawText(tile, Qt::AlignCenter, QStringLiteral("砚"));
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Drawn on a 128-pixel grid, scaled to the size asked for.
QImage appIcon(int size)
{
    if (size <= 16)
        return smallAppIcon(size);
    const int S = 128;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    setupPainter(p);
    p.scale(qreal(size) / S, qreal(size) / S);

    const QRectF tile(6, 6, S - 12, S - 12);
    // soft shadow
    for (int i = 3; i >= 1; --i) {
        QPainterPath sh;
        sh.addRoundedRect(tile.translated(0, i * 0.8).adjusted(-i * 0.6, -i * 0.3, i * 0.6, i * 0.9), 26 + i, 26 + i);
        p.fillPath(sh, QColor(0, 0, 0, 16));
    }
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 26, 26);
    QLinearGradient bg(tile.topLeft(), tile.bottomRight());
    bg.setColorAt(0, QColor(0x25, 0x5f, 0x9a));
    bg.setColorAt(1, QColor(0x15, 0x35, 0x5e));
    p.fillPath(tilePath, bg);

    // river ripples along the bottom
    p.save();
    p.setClipPath(tilePath);
    auto wave = [&](qreal y, qreal amp, const QColor &c, qreal wdt) {
        QPainterPath w;
        w.moveTo(tile.left() - 4, y);
        const qreal step = 28;
        for (qreal xx = tile.left() - 4; xx < tile.right() + step; xx += step)
            w.cubicTo(xx + step * 0.33, y - amp, xx + step * 0.66, y + amp, xx + step, y);
        QPen pen(c, wdt);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawPath(w);
    };
    QPainterPath water;
    water.addRect(QRectF(tile.left(), 98, tile.width(), tile.bottom() - 98));
    p.fillPath(water, QColor(0x3f, 0xa7, 0xd6, 70));
    wave(99, 5, QColor(0x7f, 0xd3, 0xf5), 4);
    wave(110, 4, QColor(0x7f, 0xd3, 0xf5, 150), 3);
    p.restore();

    // { } tag mark
    auto brace = [&](bool leftSide) {
        const qreal cx = leftSide ? 25 : S - 25;
        const qreal d = leftSide ? 1 : -1;
        const qreal top = 22, mid = 55, bottom = 88;
        const qreal arm = 10 * d;
        QPainterPath b;
        b.moveTo(cx + arm, top);
        b.cubicTo(cx, top, cx, top, cx, top + 9);
        b.lineTo(cx, mid - 9);
        b.cubicTo(cx, mid - 2, cx - 4 * d, mid, cx - 9 * d, mid);
        b.cubicTo(cx - 4 * d, mid, cx, mid + 2, cx, mid + 9);
        b.lineTo(cx, bottom - 9);
        b.cubicTo(cx, bottom, cx, bottom, cx + arm, bottom);
        QPen pen(QColor(0xff, 0xff, 0xff), 8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(b);
    };
    brace(true);
    brace(false);

    // the character between the braces
    QFont f = uiFont(46, true);
    f.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xe3, 0x9a));
    p.drawText(QRectF(32, 25, S - 64, 60), Qt::AlignCenter, QStringLiteral("砚"));
    p.end();

    return img.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------- saving

// A picture at scale 2 is stored at 192 dots per inch: twice the pixels for
// the same size on paper.
bool saveJpeg(QImage img, const QString &path)
{
    const int dotsPerMeter = qRound(3780 * img.devicePixelRatio());  // 96 dpi at scale 1
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    QImageWriter w(path, "jpeg");
    w.setQuality(90);
    w.setOptimizedWrite(false);
    w.setProgressiveScanWrite(false);
    if (!w.write(img)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(w.errorString()));
        return false;
    }
    return true;
}

bool savePng(QImage img, const QString &path)
{
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QImageWriter w(path, "png");
    if (!w.write(img)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(w.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString outDir = args.size() > 1 ? args.at(1) : QStringLiteral("assets");
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Noto Sans CJK SC")) && !families.contains(QStringLiteral("Noto Sans CJK")))
        std::fprintf(stderr, "warning: no Noto Sans CJK face found; Chinese text may not render\n");

    const QDir dir(outDir);
    bool ok = true;
    // Each demo picture at its natural size and at twice the size, the latter
    // named "<name>@2x" as Qt names pictures for screens at scale 2.
    struct Picture {
        const char *name;
        QImage (*draw)(qreal scale);
    };
    const Picture pictures[] = {
        {"article-list", articleList}, {"article-page", articlePage}, {"software-page", softwarePage},
        {"search-list", searchList},   {"comment-list", commentList}, {"page-list", pageList},
    };
    for (const Picture &picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        ok &= saveJpeg(picture.draw(1), dir.filePath(name + QStringLiteral(".jpg")));
        ok &= saveJpeg(picture.draw(2), dir.filePath(name + QStringLiteral("@2x.jpg")));
    }
    // The icon at every size installed for the desktop's icon theme; the
    // window's icon takes the two largest.
    if (!dir.mkpath(QStringLiteral("icon"))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir.filePath(QStringLiteral("icon"))));
        return 1;
    }
    for (const int size : {16, 32, 48, 64, 128, 256})
        ok &= savePng(appIcon(size), dir.filePath(QStringLiteral("icon/%1.png").arg(size)));
    return ok ? 0 : 1;
}
