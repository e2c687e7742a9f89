#pragma once
// The schematic 3D picture of the building type on the wizard's dimensions page: ground, wind
// arrows, the building in fixed proportions with its zone names and dimension lines. The wizard
// dims all but the item being edited and glides the camera to it; the mouse orbits, raises and
// zooms the view.
#include "OpenGLPanel.h"
#include "ThreadAnimator.h"

#include <QFrame>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zefira {

// A rotation of a label: angle in degrees about the axis (x, y, z).
struct Rotacao3D {
    double Angulo = 0, X = 0, Y = 0, Z = 0;
};

// A label as the last painting put it on the panel (pixels, y down).
struct RotuloDesenhado {
    std::string Texto;
    double Esquerda = 0, Topo = 0, Direita = 0, Base = 0;
    bool Espelhado = false; // seen from its back
    bool DeCabeca = false;  // its reading direction runs leftwards
    double AreaTela = 0;    // its area on the panel (square pixels; about 0 when seen edge-on)
};

class TfraOpenGL : public QFrame {
public:
    explicit TfraOpenGL(QWidget* dono = nullptr);
    ~TfraOpenGL() override;

    TOpenGLPanel* OpenGLPanel1 = nullptr;
    int MouseX = 0, MouseY = 0;
    double ElevacaoInicial = 0, AzimuteInicial = 0, AlturaInicial = 0;
    std::vector<std::unique_ptr<OpenGLFont3D>> Fontes;
    double Elevacao = 30, Azimute = 45, Distancia = -15, Opacidade = 1, Altura = 0;
    int ItemDestacado = 23;
    int TipoEdificacao = 0;
    // Attempts left at making the label font; a context that never yields one must not keep
    // the interface busy, so the figure then goes on without labels.
    int TentativasFonte = 3;

    void Inicializa();
    void LiberaFontes();
    void OpenGLPanel1Init();
    void OpenGLPanel1Resize();
    void OpenGLPanel1Paint();
    void OpenGLPanel1MouseDown(int x, int y);
    void OpenGLPanel1MouseMove(Qt::MouseButtons botoes, int x, int y);
    void FrameMouseWheel(int delta);
    void DefineCamera(double elevacao, double azimute, double distancia, double opacidade, double altura);
    CameraFigura Camera() const { return {Elevacao, Azimute, Distancia, Opacidade, Altura}; }
    double AlfaItem(int codigo) const;
    // A flat label at (x, y, z) turned by the rotations. Whatever the camera, it is drawn to be
    // read (turned about its own axes when seen from behind or upside down) and, when the panel
    // would cut it, moved inside the panel.
    void Texto3D(double x, double y, double z, std::string_view texto, int fonte, double escala,
                 std::initializer_list<Rotacao3D> rotacoes = {});
    // The labels of the last painting, in drawing order.
    std::vector<RotuloDesenhado> RotulosDesenhados;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Projecao();
    void Edificacao();
    void Itens();
};

// Filled quadrilaterals in the current colour (z2 of 1e30 means z1: a vertical face).
void PoligonoXY(double x1, double y1, double x2, double y2, double z1, double z2);
void PoligonoXZ(double x1, double z1, double x2, double z2, double y);
void PoligonoYZ(double z1, double y1, double z2, double y2, double x);

} // namespace zefira
