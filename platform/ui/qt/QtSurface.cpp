/*
 * Implements the drawing surface on a QImage, plus the conversions from the platform's colours,
 * fonts and texts to Qt's. Drawing calls go through Painter(), which opens a QPainter on demand
 * with the current origin and clip and leaves it open. Whatever reads or writes pixels directly,
 * or changes origin, clip or size, calls EndPainting() first, and the next drawing call opens a
 * new painter. Callers give logical coordinates: the painter adds the origin when drawing, the
 * pixel methods add it themselves.
 */
#include "platform/ui/qt/QtSurface.h"

#include "platform/ui/qt/QtTheme.h"

#include <QFontMetrics>

namespace plat::qt {

QColor ToQColor(TColor rgb)
{
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

QFont ToQFont(const FontSpec& spec)
{
    QFont font(QString::fromStdString(spec.Family));
    // Pixels rather than points, so the size does not follow the screen's resolution. Heights of 0
    // or below, which Qt does not accept, become 13.
    font.setPixelSize(spec.PixelHeight > 0 ? spec.PixelHeight : 13);
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    font.setUnderline(spec.Underline);
    font.setStrikeOut(spec.StrikeOut);
    // Classic desktop text is not smoothed, and crisp glyphs keep the
    // drawn pixels the same on every machine.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QString ToQString(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QtSurface::QtSurface(int width, int height)
    : m_image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
}

QtSurface::QtSurface(QImage image)
    : m_image(image.convertToFormat(QImage::Format_RGB32))
{
}

QtSurface::~QtSurface()
{
    EndPainting();
}

void QtSurface::SetSize(int width, int height)
{
    // The painter must let go of the old image before it is replaced. The old picture is lost,
    // while origin and clip stay as they were.
    EndPainting();
    m_image = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

QPainter& QtSurface::Painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // The shift comes before the clip, so that Qt takes the clip rectangle in logical
        // coordinates too. With origin (10, 5) a clip at (0, 0) starts at pixel (10, 5).
        m_painter->translate(m_origin.X, m_origin.Y);
        if (m_clipped)
            m_painter->setClipRect(QRect(m_clip.Left, m_clip.Top, m_clip.Width(), m_clip.Height()));
    }
    return *m_painter;
}

void QtSurface::EndPainting() const
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

void QtSurface::SetOrigin(TPoint origin)
{
    EndPainting();
    m_origin = origin;
}

void QtSurface::SetClip(const TRect& clip)
{
    EndPainting();
    m_clipped = true;
    m_clip = clip;
}

void QtSurface::ClearClip()
{
    EndPainting();
    m_clipped = false;
}

TRect QtSurface::Clip() const
{
    if (m_clipped)
        return m_clip;
    // Without a clip the whole image counts, seen from the origin: 100 by 50 pixels with origin
    // (10, 5) give left -10, top -5.
    return Bounds(-m_origin.X, -m_origin.Y, Width(), Height());
}

bool QtSurface::Inside(int x, int y) const
{
    if (m_clipped && !m_clip.Contains({x, y}))
        return false;
    int dx = x + m_origin.X;
    int dy = y + m_origin.Y;
    return dx >= 0 && dy >= 0 && dx < m_image.width() && dy < m_image.height();
}

TColor QtSurface::Pixel(int x, int y) const
{
    // Points outside the clip read as clNone too, even where the image has a pixel.
    if (!Inside(x, y))
        return clNone;
    EndPainting();
    QRgb p = m_image.pixel(x + m_origin.X, y + m_origin.Y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void QtSurface::SetPixel(int x, int y, TColor color)
{
    if (!Inside(x, y))
        return;
    EndPainting();
    m_image.setPixel(x + m_origin.X, y + m_origin.Y, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
}

void QtSurface::FillRect(const TRect& rect, TColor color)
{
    if (rect.IsEmpty())
        return;
    Painter().fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), ToQColor(color));
}

void QtSurface::Line(TPoint from, TPoint to, TColor color, int width, bool dotted)
{
    QPen pen(ToQColor(color));
    pen.setWidth(std::max(width, 1));
    pen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    QPainter& p = Painter();
    p.setPen(pen);
    p.drawLine(from.X, from.Y, to.X, to.Y);
}

void QtSurface::Ellipse(const TRect& rect, TColor pen, int penWidth, TColor brush, bool fill)
{
    // An open painter still holds the pen and brush of earlier calls, so both are set each time,
    // also for no fill.
    QPainter& p = Painter();
    p.setPen(QPen(ToQColor(pen), std::max(penWidth, 1)));
    p.setBrush(fill ? QBrush(ToQColor(brush)) : QBrush(Qt::NoBrush));
    // Qt's outline with a one-pixel pen reaches one pixel beyond the given size, so a rectangle 10
    // pixels wide is passed as 9.
    p.drawEllipse(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
}

TSize QtSurface::TextExtent(const std::u16string& text, const FontSpec& font) const
{
    return m_measurer.Extent(text, font);
}

void QtSurface::TextOut(int x, int y, const std::u16string& text, const FontSpec& font, TColor color)
{
    QFont qfont = ToQFont(font);
    QFontMetrics metrics(qfont);
    QPainter& p = Painter();
    p.setFont(qfont);
    p.setPen(ToQColor(color));
    // Callers give the top of the text, Qt wants the baseline: y 20 with an ascent of 11 draws at
    // 31.
    p.drawText(QPoint(x, y + metrics.ascent()), ToQString(text));
}

void QtSurface::CopyFrom(const TRect& dest, const ISurface& source, const TRect& sourceRect)
{
    const auto* other = dynamic_cast<const QtSurface*>(&source);
    if (!other || dest.IsEmpty() || sourceRect.IsEmpty())
        return;
    // Image() closes the source's painter first, and the cut-out is a separate image, so a surface
    // can copy from itself. The source's origin is added; its clip is not applied.
    QImage copy = other->Image().copy(sourceRect.Left + other->m_origin.X, sourceRect.Top + other->m_origin.Y,
                                      sourceRect.Width(), sourceRect.Height());
    Painter().drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), copy);
}

void QtSurface::DrawThemed(ThemeElement element, const TRect& rect, const ThemeState& state)
{
    DrawThemeElement(Painter(), element, QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), state);
}

std::unique_ptr<ISurface> QtSurface::Clone() const
{
    return std::make_unique<QtSurface>(Image().copy());
}

bool QtSurface::Load(const std::string& path)
{
    // Loading goes into a local image first, so a failure leaves the present picture untouched. On
    // success the surface takes the loaded size.
    QImage loaded;
    if (!loaded.load(QString::fromStdString(path)))
        return false;
    EndPainting();
    m_image = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool QtSurface::LoadBytes(const std::vector<std::uint8_t>& data)
{
    QImage loaded;
    if (!loaded.loadFromData(data.data(), int(data.size())))
        return false;
    EndPainting();
    m_image = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool QtSurface::Save(const std::string& path, const char* format) const
{
    return Image().save(QString::fromStdString(path), format);
}

const QImage& QtSurface::Image() const
{
    EndPainting();
    return m_image;
}

} // namespace plat::qt
