#include "app/builtinpictures.h"

#include "base/applocations.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include <memory>

namespace Qix {

PictureLookup::~PictureLookup() = default;

// A file on disk wins over the drawing. One that exists but cannot be decoded falls through to the
// drawing, and a name that is not in the placeholder table either gives nullopt.
std::optional<QImage> DefaultPictureLookup::image(const QString &fileName)
{
    const QString path = AppLocations::resourcesFolder() + QStringLiteral("/pictures/") + fileName;
    if (QFileInfo::exists(path)) {
        QImage loaded(path);
        if (!loaded.isNull())
            return loaded;
    }
    QImage drawn = drawPlaceholder(fileName);
    if (drawn.isNull())
        return std::nullopt;
    return drawn;
}

std::optional<QString> DefaultPictureLookup::text(const QString &fileName)
{
    // The resources folder comes first, then the copy compiled into the program. The first file
    // that opens ends the search, even when it is empty.
    for (const QString &path : {AppLocations::resourcesFolder() + QLatin1Char('/') + fileName,
                                QStringLiteral(":/qix/") + fileName}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

namespace {

// What a drawn placeholder shows.
enum class Art {
    ProgramIcon, // the program's icon, scaled to the tile
    Glyph,    // a text glyph on a rounded tile
    GearMask, // a gear in opaque ink on a clear ground: a mask
    AboutBackdrop, // the about window's artwork: name, a sound wave, the maker's mark
    Start,
    Review,
    StepBack,
    StepForward,
    Cue,
    End,
    SkipBack,
    SkipForward,
    PlayPause, // play in the left column, pause in the right
    Volume,    // loud to muted, top to bottom
    RateTile,  // a plain key, the caption is drawn by the button
    Stopwatch,
    Clock,
    Undefined,
};

// Describes one sheet. The play/pause entry with 4 rows, 2 columns and tiles of 100 by 84 makes a
// sheet of 200 by 336, or 400 by 672 pixels at double resolution.
struct Placeholder
{
    int rows; // state tiles stacked top to bottom
    int cols;
    int width; // of one tile at standard resolution
    int height;
    Art art;
    // Read for Art::Glyph alone; other entries leave it empty.
    QString glyph = {};
};

// Keys are the names that remain after drawPlaceholder has stripped the suffix. The two with an
// extension are requested as whole file names, so they have to stay in that form.
const QHash<QString, Placeholder> &placeholders()
{
    // Tile sizes are those of the controls that show them, so nothing is scaled on screen.
    static const QHash<QString, Placeholder> table = {
        {QStringLiteral("clock_icon.bmp"), {1, 1, 16, 16, Art::Clock}},
        {QStringLiteral("help-browser.png"), {1, 1, 16, 16, Art::Glyph, QStringLiteral("?")}},
        {QStringLiteral("mediaStartTiles"), {4, 1, 36, 30, Art::Start}},
        {QStringLiteral("mediaReviewTiles"), {4, 1, 36, 30, Art::Review}},
        {QStringLiteral("mediaStepBackTiles"), {4, 1, 36, 30, Art::StepBack}},
        {QStringLiteral("mediaStepForwardTiles"), {4, 1, 36, 30, Art::StepForward}},
        {QStringLiteral("mediaCueTiles"), {4, 1, 36, 30, Art::Cue}},
        {QStringLiteral("mediaEndTiles"), {4, 1, 36, 30, Art::End}},
        {QStringLiteral("mediaSkipBackTiles"), {4, 1, 50, 42, Art::SkipBack}},
        {QStringLiteral("mediaSkipForwardTiles"), {4, 1, 50, 42, Art::SkipForward}},
        {QStringLiteral("mediaPlayPauseTiles"), {4, 2, 100, 84, Art::PlayPause}},
        {QStringLiteral("volumeLevelTiles"), {4, 1, 26, 26, Art::Volume}},
        {QStringLiteral("mediaStopwatchIcon"), {1, 1, 32, 32, Art::Stopwatch}},
        {QStringLiteral("mediaTimerIcon"), {1, 1, 32, 32, Art::Clock}},
        {QStringLiteral("mediaUndefinedIcon"), {1, 1, 32, 32, Art::Undefined}},
        {QStringLiteral("mediaPlayRateTiles"), {4, 1, 24, 20, Art::RateTile}},
        {QStringLiteral("app_background_3"), {1, 1, 500, 400, Art::AboutBackdrop}},
        {QStringLiteral("transcriptSettingsButtonMask"),
         {1, 1, 20, 20, Art::GearMask, QString()}},
        {QStringLiteral("appIcon"), {1, 1, 64, 64, Art::ProgramIcon}},
    };
    return table;
}

// The looks of a button's states, in tile order: normal, hovered, pressed, disabled.
const QColor kKeyFill[] = {QColor(0x3a, 0x3a, 0x3a), QColor(0x4a, 0x4a, 0x4a),
                           QColor(0x22, 0x22, 0x22), QColor(0x33, 0x33, 0x33)};
// Indexed by the same state number as kKeyFill, so both tables need four colours in the same
// order.
const QColor kKeyInk[] = {QColor(0xc8, 0xc8, 0xc8), QColor(0xff, 0xff, 0xff),
                          QColor(0x98, 0xe6, 0x00), QColor(0x68, 0x68, 0x68)};

// A triangle pointing right (or left) filling the box's height.
QPainterPath triangle(const QRectF &box, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    } else {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    }
    path.closeSubpath();
    return path;
}

// The transport symbols, drawn in the tile's middle.
void drawTransport(QPainter &g, const QRectF &tile, Art art, const QColor &ink)
{
    // All sizes follow from the tile's height. A tile 30 high gives h = 12, w = 9.6 and a bar 2.4
    // wide; the minimum of 2 keeps the bar visible on small tiles.
    const double h = tile.height() * 0.4;
    const double w = h * 0.8;
    const QPointF c = tile.center();
    const double bar = qMax(2.0, h / 5);
    auto tri = [&](double left, bool right) {
        g.fillPath(triangle(QRectF(left, c.y() - h / 2, w, h), right), ink);
    };
    auto bars = [&](double left) { g.fillRect(QRectF(left, c.y() - h / 2, bar, h), ink); };
    // Two triangles overlap by a third; a bar, where there is one, stands at the outer end.
    const double pair = 5 * w / 3;
    // Each symbol starts half its total width left of the centre. A pair of triangles spans w +
    // 2w/3, so with w = 9.6 the pair is 16 wide, and Start with its bar is 18.4 wide and begins
    // 9.2 left of the centre.
    switch (art) {
    case Art::Start: {
        const double x = c.x() - (bar + pair) / 2;
        bars(x);
        tri(x + bar, false);
        tri(x + bar + 2 * w / 3, false);
        break;
    }
    case Art::Review:
    case Art::Cue: {
        const double x = c.x() - pair / 2;
        tri(x, art == Art::Cue);
        tri(x + 2 * w / 3, art == Art::Cue);
        break;
    }
    case Art::StepBack:
        tri(c.x() - (w + bar) / 2, false);
        // The bar follows the triangle directly. With w = 9.6 and bar = 2.4 the triangle runs from
        // -6 to 3.6 around the centre and the bar from 3.6 to 6.
        bars(c.x() + (w - bar) / 2);
        break;
    case Art::StepForward:
        bars(c.x() - (w + bar) / 2);
        tri(c.x() - (w - bar) / 2, true);
        break;
    case Art::End: {
        const double x = c.x() - (bar + pair) / 2;
        tri(x, true);
        tri(x + 2 * w / 3, true);
        bars(x + pair);
        break;
    }
    case Art::SkipBack:
    case Art::SkipForward: {
        // A circling arrow around the seconds it skips.
        const bool back = art == Art::SkipBack;
        const double r = tile.height() * 0.3;
        const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
        g.save();
        g.setPen(QPen(ink, qMax(1.5, r / 6), Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Back runs from 100 through 290 degrees and ends at 30, forward mirrors it from 80 to
        // 150, so each leaves a gap of 70 degrees near the top for the arrowhead.
        g.drawArc(circle, back ? 100 * 16 : 80 * 16, back ? 290 * 16 : -290 * 16);
        g.restore();
        const double a = r * 0.55;
        // This is the middle of the arrowhead's base; the point itself lies a further out, to the
        // left for back and to the right for forward.
        const QPointF tip(c.x() + (back ? -a * 0.2 : a * 0.2), c.y() - r);
        QPainterPath head;
        head.moveTo(tip + QPointF(back ? -a : a, 0));
        head.lineTo(tip + QPointF(0, -a * 0.8));
        head.lineTo(tip + QPointF(0, a * 0.8));
        head.closeSubpath();
        g.fillPath(head, ink);
        QFont font = g.font();
        font.setPixelSize(qMax(6, int(r)));
        font.setBold(true);
        g.setFont(font);
        g.setPen(ink);
        g.drawText(circle, Qt::AlignCenter, QStringLiteral("5"));
        break;
    }
    // Motifs that are not transport symbols draw nothing here.
    default:
        break;
    }
}

void drawKey(QPainter &g, const QRectF &tile, int state)
{
    QPainterPath path;
    // The inset of one unit leaves a gap between neighbouring tiles. A 24 by 20 tile gives a box
    // of 22 by 18 and a corner radius of 3.6. The state must be 0 to 3, as it indexes the fill
    // table.
    const QRectF box = tile.adjusted(1, 1, -1, -1);
    path.addRoundedRect(box, qMin(box.width(), box.height()) / 5, qMin(box.width(), box.height()) / 5);
    g.fillPath(path, kKeyFill[state]);
}

// Light, so that the about window's grey labels read on it. The maker's mark stands at the
// lower left, where the window's link to the maker's page lies.
void drawAboutBackdrop(QPainter &g, const QRectF &area)
{
    QLinearGradient ground(0, area.top(), 0, area.bottom());
    ground.setColorAt(0, QColor(0xfb, 0xfc, 0xfd));
    ground.setColorAt(1, QColor(0xe3, 0xe8, 0xee));
    g.fillRect(area, ground);
    // The window has no frame of its own.
    g.setPen(QPen(QColor(0xa8, 0xb2, 0xbe), 1));
    // A line one unit wide is centred on its path, so the half-unit inset makes it cover whole
    // pixels at standard resolution instead of blurring across two.
    g.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));

    // From here on the positions are fixed numbers laid out for the 500 by 400 tile in the table.
    // They do not follow the area, so a change of that size means moving them too.
    const QRectF icon(40, 112, 72, 72);
    drawKey(g, icon, 0);
    QFont font = g.font();
    font.setPixelSize(44);
    g.setFont(font);
    g.setPen(Qt::white);
    g.drawText(icon, Qt::AlignCenter, QStringLiteral("Q"));

    font.setBold(true);
    font.setPixelSize(46);
    g.setFont(font);
    g.setPen(QColor(0x2b, 0x3a, 0x4d));
    g.drawText(QRectF(128, 108, 360, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QixNoterra"));
    font.setBold(false);
    font.setPixelSize(17);
    g.setFont(font);
    g.setPen(QColor(0x5a, 0x66, 0x75));
    g.drawText(QRectF(131, 160, 360, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Transcribe audio and video"));

    // A row of level bars, loud in the middle, as a sound wave.
    const int bars = 46;
    for (int i = 0; i < bars; ++i) {
        const double x = 40 + i * 9.3;
        // The level stays between 0.25 and 1, so bars are 17.5 to 70 high. At i = 0 the sine
        // product is 0, which gives a bar of 17.5 centred on y = 262. The last bar starts at 40 +
        // 45 * 9.3 = 458.5 and still ends inside the 500 wide tile.
        const double level = 0.25 + 0.75 * std::abs(std::sin(i * 0.55) * std::sin(i * 0.13 + 0.4));
        const double h = 70 * level;
        g.fillRect(QRectF(x, 262 - h / 2, 5, h), QColor(0x98, 0xb4, 0xd0));
    }

    const QRectF mark(16, 354, 116, 31);
    g.setPen(QPen(QColor(0x6b, 0x7a, 0x8c), 1.5));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(mark, 6, 6);
    font.setBold(true);
    font.setPixelSize(15);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    g.setFont(font);
    g.setPen(QColor(0x4a, 0x58, 0x69));
    g.drawText(mark, Qt::AlignCenter, QStringLiteral("QUORVEX"));
}

void drawPlayPause(QPainter &g, const QRectF &tile, bool pause, int state)
{
    // The smaller side less 8 leaves a margin of 4 around the circle: a 100 by 84 tile gets a
    // diameter of 76 and a symbol about 32 high.
    const double d = qMin(tile.width(), tile.height()) - 8;
    const QRectF circle(tile.center().x() - d / 2, tile.center().y() - d / 2, d, d);
    g.setPen(QPen(kKeyInk[state], 2));
    g.setBrush(kKeyFill[state]);
    g.drawEllipse(circle);
    const double h = d * 0.42;
    const QPointF c = circle.center();
    if (pause) {
        const double bar = h / 3;
        // The bars cover -1.25 to -0.25 and 0.25 to 1.25 bar widths around the centre, so the pair
        // is symmetric with a gap of half a bar.
        g.fillRect(QRectF(c.x() - bar * 1.25, c.y() - h / 2, bar, h), kKeyInk[state]);
        g.fillRect(QRectF(c.x() + bar * 0.25, c.y() - h / 2, bar, h), kKeyInk[state]);
    } else {
        // The triangle's box reaches 0.35 h to the left and 0.5 h to the right, because a triangle
        // with its upright edge on the left looks off-centre when its box is centred.
        g.fillPath(triangle(QRectF(c.x() - h * 0.35, c.y() - h / 2, h * 0.85, h), true),
                   kKeyInk[state]);
    }
}

// Speaker with waves for the louder tiles; muted shows a cross instead.
void drawVolume(QPainter &g, const QRectF &tile, int level)
{
    const QColor ink(0x88, 0x88, 0x88);
    const double s = tile.height();
    const double top = tile.top();
    const double left = tile.left();
    QPainterPath speaker;
    // The outline is given as fractions of the tile's height, starting at the upper left of the
    // small box and running clockwise around the cone.
    speaker.moveTo(left + s * 0.15, top + s * 0.38);
    speaker.lineTo(left + s * 0.3, top + s * 0.38);
    speaker.lineTo(left + s * 0.5, top + s * 0.2);
    speaker.lineTo(left + s * 0.5, top + s * 0.8);
    speaker.lineTo(left + s * 0.3, top + s * 0.62);
    speaker.lineTo(left + s * 0.15, top + s * 0.62);
    speaker.closeSubpath();
    g.fillPath(speaker, ink);
    g.save();
    g.setPen(QPen(ink, qMax(1.0, s / 14), Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    if (level == 3) {
        g.drawLine(QPointF(left + s * 0.62, top + s * 0.38), QPointF(left + s * 0.86, top + s * 0.62));
        g.drawLine(QPointF(left + s * 0.62, top + s * 0.62), QPointF(left + s * 0.86, top + s * 0.38));
    } else {
        // Level 0 draws three waves, 1 draws two and 2 draws one; 3 is the muted tile handled
        // above. Each arc spans 90 degrees around three o'clock and so opens away from the
        // speaker.
        for (int wave = 0; wave < 3 - level; ++wave) {
            const double r = s * (0.14 + 0.12 * wave);
            const QRectF arc(left + s * 0.5 - r, top + s * 0.5 - r, 2 * r, 2 * r);
            g.drawArc(arc, -45 * 16, 90 * 16);
        }
    }
    g.restore();
}

void drawIcon(QPainter &g, const QRectF &tile, Art art)
{
    const QColor ink(0x79, 0x8e, 0xff);
    const double s = tile.height();
    // The stopwatch gets a smaller, lower circle to make room for its button. At a height of 32
    // the radius is 11.52 and the circle's top lies at 6.4, the stem reaches up to 3.84 and the
    // cap sits at 3.2.
    const QPointF c = tile.center() + QPointF(0, art == Art::Stopwatch ? s * 0.06 : 0);
    const double r = s * (art == Art::Stopwatch ? 0.36 : 0.42);
    g.setPen(QPen(ink, qMax(1.0, s / 14), Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(c, r, r);
    if (art == Art::Undefined) {
        QFont font = g.font();
        font.setPixelSize(qMax(6, int(r * 1.3)));
        font.setBold(true);
        g.setFont(font);
        g.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
                   QStringLiteral("?"));
        return;
    }
    if (art == Art::Stopwatch) {
        g.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() - r - s * 0.08));
        g.drawLine(QPointF(c.x() - s * 0.08, c.y() - r - s * 0.1),
                   QPointF(c.x() + s * 0.08, c.y() - r - s * 0.1));
        g.drawLine(c, QPointF(c.x() + r * 0.5, c.y() - r * 0.5));
        return;
    }
    // The long hand points straight up and the shorter one to the right: three o'clock.
    g.drawLine(c, QPointF(c.x(), c.y() - r * 0.7));
    g.drawLine(c, QPointF(c.x() + r * 0.5, c.y()));
}

} // namespace

QImage DefaultPictureLookup::drawPlaceholder(const QString &fileName)
{
    QString base = fileName;
    int scale = 1;
    if (base.endsWith(QStringLiteral("@2x.png"))) {
        base.chop(7);
        scale = 2;
    } else if (base.endsWith(QStringLiteral(".png")) && !placeholders().contains(base)) {
        base.chop(4);
    }
    const auto it = placeholders().constFind(base);
    if (it == placeholders().constEnd())
        return {};
    const Placeholder &p = it.value();
    // The image is sized in real pixels, while the pixel ratio set below lets the drawing code
    // keep using standard coordinates at either scale. The ratio has to be set before the painter
    // is opened on the image.
    QImage image(p.cols * p.width * scale, p.rows * p.height * scale,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, and the tiles do not cover all of theirs.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int col = 0; col < p.cols; ++col) {
        for (int row = 0; row < p.rows; ++row) {
            const QRectF tile(col * p.width, row * p.height, p.width, p.height);
            // The state of the tile; in the pause column normal and pressed swap rows.
            int state = row % 4;
            // 2 - state maps row 0 to 2 and row 2 to 0; rows 1 and 3, hovered and disabled, keep
            // their looks.
            if (p.art == Art::PlayPause && col == 1 && (state == 0 || state == 2))
                state = 2 - state;
            switch (p.art) {
            case Art::AboutBackdrop:
                drawAboutBackdrop(painter, tile);
                break;
            case Art::GearMask: {
                // Eight teeth around a ring with a hole: only its shape counts.
                const QPointF centre = tile.center();
                const double unit = tile.width() / 20.0;
                painter.save();
                painter.translate(centre);
                // Each tooth is painted pointing up and the coordinate system is then turned by 45
                // degrees, so eight turns make a full circle. A tooth reaches from 8.5 down to 4.5
                // units from the centre and overlaps the ring of radius 6, which leaves no seam.
                for (int tooth = 0; tooth < 8; ++tooth) {
                    painter.fillRect(QRectF(-1.6 * unit, -8.5 * unit, 3.2 * unit, 4 * unit),
                                     Qt::black);
                    painter.rotate(45);
                }
                QPainterPath ring;
                ring.addEllipse(QPointF(0, 0), 6 * unit, 6 * unit);
                // The path's default odd-even fill leaves this inner circle empty, which makes the
                // hole.
                ring.addEllipse(QPointF(0, 0), 2.5 * unit, 2.5 * unit);
                painter.fillPath(ring, Qt::black);
                // Undoes the shift to the centre along with the turns.
                painter.restore();
                break;
            }
            case Art::ProgramIcon: {
                // Loaded once and kept for later calls. If the resource could not be loaded,
                // nothing is drawn and the tile stays transparent.
                static const QImage icon(
                    QStringLiteral(":/qix/pictures/org.qixnoterra.QixNoterra.png"));
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(tile, icon);
                break;
            }
            case Art::Glyph: {
                drawKey(painter, tile, 0);
                QFont font = painter.font();
                // A tile 16 high gives int(9.6) = 9 pixels; the minimum of 8 applies to lower
                // tiles.
                font.setPixelSize(qMax(8, int(p.height * 0.6)));
                painter.setFont(font);
                painter.setPen(Qt::white);
                painter.drawText(tile, Qt::AlignCenter, p.glyph);
                break;
            }
            case Art::PlayPause:
                drawPlayPause(painter, tile, col == 1, state);
                break;
            case Art::Volume:
                // The sheet has one column, so the row number is the volume level directly.
                drawVolume(painter, tile, state);
                break;
            case Art::RateTile:
                drawKey(painter, tile, state);
                break;
            case Art::Stopwatch:
            case Art::Clock:
            case Art::Undefined:
                drawIcon(painter, tile, p.art);
                break;
            // What remains are the eight transport symbols, each drawn in the state's ink over a
            // key in the state's fill.
            default:
                drawKey(painter, tile, state);
                drawTransport(painter, tile, p.art, kKeyInk[state]);
                break;
            }
        }
    }
    return image;
}

namespace BuiltinPictures {

namespace {

struct Caches
{
    // Held through shared_ptr so that a picture's address stays the same when the hash grows and
    // moves its entries; callers keep the raw pointers.
    QHash<QString, std::shared_ptr<QPixmap>> pixmaps;
    QHash<QString, std::shared_ptr<QIcon>> icons;
    bool textSetUp = false;
    QString text;
};

Caches &caches()
{
    static Caches c;
    return c;
}

// Returns a reference to the pointer itself, so that setLookup can assign through it.
PictureLookup *&currentLookup()
{
    static DefaultPictureLookup defaultLookup;
    static PictureLookup *lookup = &defaultLookup;
    return lookup;
}

// A miss leaves an empty slot and returns null, so the lookup is asked again on the next call.
// QPixmap needs the GUI application to exist, so no picture may be fetched before that.
const QPixmap *singleFile(const QString &fileName)
{
    std::shared_ptr<QPixmap> &cached = caches().pixmaps[fileName];
    if (!cached) {
        if (auto image = currentLookup()->image(fileName))
            cached = std::make_shared<QPixmap>(QPixmap::fromImage(*image));
    }
    return cached.get();
}

const QIcon *pictureSet(const QString &name)
{
    std::shared_ptr<QIcon> &cached = caches().icons[name];
    if (!cached) {
        auto standard = currentLookup()->image(name + QStringLiteral(".png"));
        if (!standard)
            return nullptr;
        auto icon = std::make_shared<QIcon>(QPixmap::fromImage(*standard));
        // Added to the same icon, so QIcon can pick the sharper pixmap on a high-resolution
        // screen.
        if (auto doubled = currentLookup()->image(name + QStringLiteral("@2x.png")))
            icon->addPixmap(QPixmap::fromImage(*doubled));
        cached = icon;
    }
    return cached.get();
}

} // namespace

// Null brings back the default lookup. A given one is not owned and must live until another is
// set.
void setLookup(PictureLookup *lookup)
{
    static DefaultPictureLookup defaultLookup;
    currentLookup() = lookup ? lookup : &defaultLookup;
    // Empties pictures and text alike, so later requests go to the new lookup. Pointers handed out
    // before this are no longer valid.
    caches() = Caches{};
}

// This and helpbrowser pass a whole file name and return one pixmap. The accessors after them pass
// a bare name, to which pictureSet adds the suffixes, and return an icon.
const QPixmap *clock_icon()
{
    return singleFile(QStringLiteral("clock_icon.bmp"));
}
const QPixmap *helpbrowser()
{
    return singleFile(QStringLiteral("help-browser.png"));
}
const QIcon *mediaStartTiles()
{
    return pictureSet(QStringLiteral("mediaStartTiles"));
}
const QIcon *mediaReviewTiles()
{
    return pictureSet(QStringLiteral("mediaReviewTiles"));
}
const QIcon *mediaStepBackTiles()
{
    return pictureSet(QStringLiteral("mediaStepBackTiles"));
}
const QIcon *mediaStepForwardTiles()
{
    return pictureSet(QStringLiteral("mediaStepForwardTiles"));
}
const QIcon *mediaCueTiles()
{
    return pictureSet(QStringLiteral("mediaCueTiles"));
}
const QIcon *mediaEndTiles()
{
    return pictureSet(QStringLiteral("mediaEndTiles"));
}
const QIcon *mediaSkipBackTiles()
{
    return pictureSet(QStringLiteral("mediaSkipBackTiles"));
}
const QIcon *mediaSkipForwardTiles()
{
    return pictureSet(QStringLiteral("mediaSkipForwardTiles"));
}
const QIcon *mediaPlayPauseTiles()
{
    return pictureSet(QStringLiteral("mediaPlayPauseTiles"));
}
const QIcon *volumeLevelTiles()
{
    return pictureSet(QStringLiteral("volumeLevelTiles"));
}
const QIcon *mediaStopwatchIcon()
{
    return pictureSet(QStringLiteral("mediaStopwatchIcon"));
}
const QIcon *mediaTimerIcon()
{
    return pictureSet(QStringLiteral("mediaTimerIcon"));
}
const QIcon *mediaUndefinedIcon()
{
    return pictureSet(QStringLiteral("mediaUndefinedIcon"));
}
const QIcon *mediaPlayRateTiles()
{
    return pictureSet(QStringLiteral("mediaPlayRateTiles"));
}
const QIcon *app_background_3()
{
    return pictureSet(QStringLiteral("app_background_3"));
}
const QIcon *transcriptSettingsButtonMask()
{
    return pictureSet(QStringLiteral("transcriptSettingsButtonMask"));
}
const QIcon *appIcon()
{
    return pictureSet(QStringLiteral("appIcon"));
}

// Finds the icon accessors by the name of their picture. The two pixmap accessors are not in the
// table because their return type differs, so their names give null here.
const QIcon *named(const QString &resourceName)
{
    static const QHash<QString, const QIcon *(*)()> accessors = {
        {QStringLiteral("mediaStartTiles"), mediaStartTiles},
        {QStringLiteral("mediaReviewTiles"), mediaReviewTiles},
        {QStringLiteral("mediaStepBackTiles"), mediaStepBackTiles},
        {QStringLiteral("mediaStepForwardTiles"), mediaStepForwardTiles},
        {QStringLiteral("mediaCueTiles"), mediaCueTiles},
        {QStringLiteral("mediaEndTiles"), mediaEndTiles},
        {QStringLiteral("mediaSkipBackTiles"), mediaSkipBackTiles},
        {QStringLiteral("mediaSkipForwardTiles"), mediaSkipForwardTiles},
        {QStringLiteral("mediaPlayPauseTiles"), mediaPlayPauseTiles},
        {QStringLiteral("volumeLevelTiles"), volumeLevelTiles},
        {QStringLiteral("mediaStopwatchIcon"), mediaStopwatchIcon},
        {QStringLiteral("mediaTimerIcon"), mediaTimerIcon},
        {QStringLiteral("mediaUndefinedIcon"), mediaUndefinedIcon},
        {QStringLiteral("mediaPlayRateTiles"), mediaPlayRateTiles},
        {QStringLiteral("app_background_3"), app_background_3},
        {QStringLiteral("transcriptSettingsButtonMask"), transcriptSettingsButtonMask},
        {QStringLiteral("appIcon"), appIcon},
    };
    // For an unknown name value() returns a null function pointer, hence the test before the call.
    const auto accessor = accessors.value(resourceName);
    return accessor ? accessor() : nullptr;
}

QString media_lookups()
{
    Caches &c = caches();
    // A flag of its own is needed because an empty text is also a valid cached result: it stands
    // for a file that was not found. setLookup clears the flag with the rest, and the next call
    // reads again.
    if (!c.textSetUp) {
        // Set up first: a failed read is not tried again.
        c.textSetUp = true;
        c.text = currentLookup()->text(QStringLiteral("media_lookups.json")).value_or(QString());
    }
    return c.text;
}

} // namespace BuiltinPictures
} // namespace Qix
