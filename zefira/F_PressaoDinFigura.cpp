// The wizard's side of the building figure and of the coefficient diagrams: the camera
// animation, the repaint timer, the wheel, and the pictures of the coefficient pages.
#include "DiagramasCoef.h"
#include "FRA_FiguraOGL.h"
#include "F_PressaoDin.h"
#include "MotorVento.h"
#include "ThreadAnimator.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace zefira {

namespace {

// Hands the wizard's wheel turns to the figure on page Dimensões.
class FiltroRoda : public QObject {
public:
    // Passing the wizard as the QObject parent hands it ownership, so Qt deletes the filter
    // together with the wizard.
    explicit FiltroRoda(TFrm_PDin& f) : QObject(&f), f_(f) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Only wheel events delivered to the wizard itself on that page are consumed; everything
        // else goes on to the default handling.
        if (objeto == &f_ && evento->type() == QEvent::Wheel && f_.PaginaAtiva() == TFrm_PDin::pgDimensoes) {
            f_.FormMouseWheel(static_cast<QWheelEvent*>(evento)->angleDelta().y());
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    TFrm_PDin& f_;
};

// A null label is skipped, so a picture without a place on the form is simply not shown.
void Mostra(QLabel* imagem, const QImage& bmp) {
    if (imagem) imagem->setPixmap(QPixmap::fromImage(bmp));
}

} // namespace

void TFrm_PDin::CriarFigura() {
    fraFiguraDim->Inicializa();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval is in milliseconds, so about 33 repaint requests a second at most.
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    installEventFilter(new FiltroRoda(*this));
}

void TFrm_PDin::Timer1Timer() {
    // The tick only requests a repaint, and none while the figure is hidden, so the other pages
    // cost no drawing.
    if (fraFiguraDim && fraFiguraDim->isVisible()) fraFiguraDim->OpenGLPanel1->update();
}

void TFrm_PDin::FormMouseWheel(int delta) {
    if (PaginaAtiva() == pgDimensoes) fraFiguraDim->FrameMouseWheel(delta);
}

void TFrm_PDin::FormDestroy() {
    if (fraFiguraDim) fraFiguraDim->LiberaFontes();
}

// Animador doubles as the busy flag: a new camera run starts only while it is null. The building
// type and the highlighted item are applied on every call, whether or not a run starts.
void TFrm_PDin::AnimaFigura(double elevacao, double azimute, double distancia, double opacidade,
                            double deslocamento, int item) {
    TfraOpenGL& fig = *fraFiguraDim;
    fig.TipoEdificacao = Figura.TipoEdificacao;
    if (!Animador) {
        CameraFigura inicio = fig.Camera();
        // The shorter way round.
        if (std::fabs(inicio.Azimute + 360 - azimute) < std::fabs(inicio.Azimute - azimute))
            inicio.Azimute += 360;
        else if (std::fabs(inicio.Azimute - 360 - azimute) < std::fabs(inicio.Azimute - azimute))
            inicio.Azimute -= 360;
        const CameraFigura alvo{elevacao, azimute, distancia, opacidade, deslocamento};
        new CThreadAnimator(
            this, inicio, alvo, PassosAnimacao, IntervaloAnimacao,
            [this](const CameraFigura& c) {
                // Each step is stored in Figura as well as sent to the panel, so both hold the
                // same camera.
                Figura.Elevacao = c.Elevacao;
                Figura.Azimute = c.Azimute;
                Figura.Distancia = c.Distancia;
                Figura.Opacidade = c.Opacidade;
                Figura.Deslocamento = c.Altura;
                fraFiguraDim->DefineCamera(c.Elevacao, c.Azimute, c.Distancia, c.Opacidade, c.Altura);
            },
            &Animador);
    }
    // A target given while the camera moves is dropped; the highlight follows at once.
    Figura.Destaque = item;
    fig.ItemDestacado = item;
    fig.OpenGLPanel1->update();
}

void TFrm_PDin::DesenhaDiagramasParedes() {
    QImage bmp;
    // Entries 0 to 4 belong to the 0 degree picture and 5 to 8 to the 90 degree one; bmp is reused
    // because each picture is copied into its label first.
    DesenhaCpeParedes0(bmp, CeParede[0], CeParede[1], CeParede[2], CeParede[3], CeParede[4]);
    Mostra(imgCpePar0, bmp);
    DesenhaCpeParedes90(bmp, CeParede[5], CeParede[6], CeParede[7], CeParede[8]);
    Mostra(imgCpePar90, bmp);
}

void TFrm_PDin::DesenhaDiagramasTelhado(double larguraLocal) {
    const int tipo = TipoEdificacao();
    const auto& t = CeTelhado;
    // Slots a roof type does not fill stay zero, and a type outside the switch still draws all
    // three pictures from zeros.
    std::array<double, 6> v0{}, v90{}, v3{};
    int angulo3 = -1;
    switch (tipo) {
    case TipoDuasAguas:
        v0 = {CeTelhado0, CeTelhado0, t[3], t[3], t[4], t[4]};
        v90 = {CeTelhado90, t[0], CeTelhado90, t[0], CeTelhado90, t[0]};
        // The fifth slot carries the larguraLocal argument, not an entry of CeTelhado.
        v3 = {t[5], t[6], t[7], t[8], larguraLocal, 0};
        break;
    case TipoUmaAgua:
        v0 = {t[13], t[13], t[14], t[14], t[15], t[15]};
        v90 = {t[9], t[10], t[9], t[10], 0, 0};
        v3 = {t[11], t[12], t[11], t[12], 0, 0};
        angulo3 = -90;
        break;
    case TipoArco:
        v0 = {t[22], t[23], t[24], t[25], 0, 0};
        // The last three indices run downwards, 21, 20, 19; the order is positional, so sorting
        // them would move values to other slots.
        v90 = {t[16], t[17], t[18], t[21], t[20], t[19]};
        break;
    default: break;
    }
    QImage bmp;
    DesenhaCpeTelhado(bmp, tipo, 0, v0);
    Mostra(imgCpeTelha0, bmp);
    DesenhaCpeTelhado(bmp, tipo, 90, v90);
    Mostra(imgCpeTelha90, bmp);
    // The third picture gets -90 for TipoUmaAgua and -1 for every other type.
    DesenhaCpeTelhado(bmp, tipo, angulo3, v3);
    Mostra(imgCpeTelhaCpeMed, bmp);
}

} // namespace zefira
