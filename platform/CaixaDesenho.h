#pragma once
// The drawing box: a widget that owns the picture shown on the screen. The view copies its
// back buffer into the box's canvas, draws rubber bands on it in exclusive-or, and the box
// repaints itself from the picture. Mouse, wheel and size events reach the owner through
// callbacks with box pixels, as the specified platform's paint box gives them.
#include "CanvasImagem.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace plat {

enum class BotaoMouse { Esquerdo, Direito, Meio };

// Keys and buttons held during a mouse event.
namespace EstadoShift {
enum : unsigned {
    Shift = 1,
    Alt = 2,
    Ctrl = 4,
    Left = 8,
    Right = 16,
    Middle = 32,
    Double = 64, // the event is a double click
};
}

class CaixaDesenho : public QWidget {
public:
    explicit CaixaDesenho(QWidget* pai = nullptr);

    // The canvas on the screen picture; drawing on it schedules a repaint.
    CanvasImagem& CanvasTela() { return canvas_; }
    const QImage& Imagem() const { return imagem_; }
    // Colour of the parts the picture gains when the box grows.
    Cor CorFundo() const { return fundo_; }
    void DefinirCorFundo(Cor c) { fundo_ = c; }

    std::function<void(BotaoMouse botao, unsigned shift, int x, int y)> AoPressionar;
    std::function<void(BotaoMouse botao, unsigned shift, int x, int y)> AoSoltar;
    std::function<void(BotaoMouse botao, unsigned shift, int x, int y)> AoDuploClique;
    std::function<void(unsigned shift, int x, int y)> AoMover;
    // Wheel turn in the platform's units (120 per notch, positive away from the user) at
    // the pointer's box position.
    std::function<void(unsigned shift, int delta, int x, int y)> AoRolar;
    // After the box and its picture took a new size.
    std::function<void(int largura, int altura)> AoRedimensionar;
    // Before the picture is shown on a repaint; drawing here does not ask for another.
    std::function<void()> AoPintar;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void AjustarImagem();

    QImage imagem_;
    CanvasImagem canvas_;
    Cor fundo_ = clWhite;
    bool pintando_ = false;
};

} // namespace plat
