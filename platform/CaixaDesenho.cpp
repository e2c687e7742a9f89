/*
 * Turns Qt's paint, size, mouse and wheel events into callbacks with whole box pixels, and shows
 * the picture behind the canvas. Drawing on the canvas runs AoAlterar, which schedules a repaint;
 * paintEvent then lets AoPintar finish the picture before copying it to the screen. pintando_
 * separates the two, so drawing done inside AoPintar does not schedule another repaint.
 */
#include "CaixaDesenho.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <optional>

namespace plat {

namespace {

// After a release Qt no longer counts the released button as held: Shift with the left button
// gives 1 | 8 = 9 on the press and 1 on the release.
unsigned EstadoDe(Qt::KeyboardModifiers teclas, Qt::MouseButtons botoes) {
    unsigned s = 0;
    if (teclas & Qt::ShiftModifier) s |= EstadoShift::Shift;
    if (teclas & Qt::AltModifier) s |= EstadoShift::Alt;
    if (teclas & Qt::ControlModifier) s |= EstadoShift::Ctrl;
    if (botoes & Qt::LeftButton) s |= EstadoShift::Left;
    if (botoes & Qt::RightButton) s |= EstadoShift::Right;
    if (botoes & Qt::MiddleButton) s |= EstadoShift::Middle;
    return s;
}

// Other buttons give nullopt, and the press, release and double-click handlers then call nothing.
std::optional<BotaoMouse> BotaoDe(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return BotaoMouse::Esquerdo;
    case Qt::RightButton:
        return BotaoMouse::Direito;
    case Qt::MiddleButton:
        return BotaoMouse::Meio;
    default:
        return std::nullopt;
    }
}

int Truncar(double v) {
    return static_cast<int>(v);
}

} // namespace

// imagem_ has to stay declared before canvas_, which is built on it.
CaixaDesenho::CaixaDesenho(QWidget* pai)
    : QWidget(pai), imagem_(0, 0, QImage::Format_RGB32), canvas_(imagem_) {
    setMouseTracking(true);
    // The picture covers the whole box: nothing to erase before a repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.AoAlterar = [this] {
        if (!pintando_) update();
    };
    AjustarImagem();
}

void CaixaDesenho::AjustarImagem() {
    canvas_.Redimensionar(width(), height(), fundo_);
}

void CaixaDesenho::paintEvent(QPaintEvent*) {
    pintando_ = true;
    try {
        if (AoPintar) AoPintar();
    } catch (...) {
        // Left at true, the flag would stop later drawing from asking for repaints.
        pintando_ = false;
        throw;
    }
    pintando_ = false;
    QPainter p(this);
    p.drawImage(0, 0, imagem_);
}

void CaixaDesenho::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The picture is resized first, so the owner's callback can draw on the new size at once.
    AjustarImagem();
    if (AoRedimensionar) AoRedimensionar(width(), height());
}

void CaixaDesenho::mousePressEvent(QMouseEvent* e) {
    const auto b = BotaoDe(e->button());
    if (b && AoPressionar)
        AoPressionar(*b, EstadoDe(e->modifiers(), e->buttons()), Truncar(e->position().x()),
                     Truncar(e->position().y()));
}

void CaixaDesenho::mouseReleaseEvent(QMouseEvent* e) {
    const auto b = BotaoDe(e->button());
    if (b && AoSoltar)
        AoSoltar(*b, EstadoDe(e->modifiers(), e->buttons()), Truncar(e->position().x()),
                 Truncar(e->position().y()));
}

void CaixaDesenho::mouseDoubleClickEvent(QMouseEvent* e) {
    const auto b = BotaoDe(e->button());
    if (!b) return;
    const unsigned s = EstadoDe(e->modifiers(), e->buttons()) | EstadoShift::Double;
    const int x = Truncar(e->position().x()), y = Truncar(e->position().y());
    // The second press of a double click is still a press, as the platform reports it.
    if (AoPressionar) AoPressionar(*b, s, x, y);
    if (AoDuploClique) AoDuploClique(*b, s, x, y);
}

void CaixaDesenho::mouseMoveEvent(QMouseEvent* e) {
    if (AoMover)
        AoMover(EstadoDe(e->modifiers(), e->buttons()), Truncar(e->position().x()),
                Truncar(e->position().y()));
}

void CaixaDesenho::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0 || !AoRolar) {
        // An ignored wheel event goes on to the parent widget, which may scroll instead.
        e->ignore();
        return;
    }
    AoRolar(EstadoDe(e->modifiers(), e->buttons()), delta, Truncar(e->position().x()),
            Truncar(e->position().y()));
    e->accept();
}

} // namespace plat
