/*
 * Draws a schematic building with its dimension lines, zone labels and two ground arrows in an
 * immediate-mode OpenGL panel. The panel's callbacks drive it: OnInit sets the camera and the GL
 * state, OnResize sets the projection and creates the label font, and OnPaint redraws the scene
 * from the frame's fields. Mouse and wheel handlers change the camera fields and ask for a
 * repaint. TipoEdificacao picks the shape, Opacidade fades the building, and ItemDestacado picks
 * which item stands out. Painting also refills RotulosDesenhados with where the labels landed on
 * the panel.
 */
#include "FRA_FiguraOGL.h"

#include "FuncoesGL.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace zefira {

using gl::Gl;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The arch profile (z, y) from one eave to the other.
constexpr double Arco[7][2] = {{-2, 2}, {-1.5, 2.5}, {-0.75, 2.885}, {0, 3}, {0.75, 2.885}, {1.5, 2.5}, {2, 2}};
// The three zones of the long walls and the roof along x, with the roof's colours.
constexpr double ZonasX[4] = {-3, -1.5, 0, 3};
constexpr double CoresTelhado[3][3] = {{0.7, 0.4, 0.4}, {0.8, 0.5, 0.5}, {0.9, 0.6, 0.6}};

// The colour is GL state: it stays in force for lines, faces and labels until the next call, so it
// has to be set before them.
void Cor(double r, double g, double b, double a) {
    Gl().Color4d(r, g, b, a);
}

void Linha(double x1, double y1, double z1, double x2, double y2, double z2) {
    Gl().Begin(GL_LINES);
    Gl().Vertex3d(x1, y1, z1);
    Gl().Vertex3d(x2, y2, z2);
    Gl().End();
}

// Sends the points in the order given. GL_POLYGON needs them in order round a convex outline;
// GL_TRIANGLES takes them three at a time.
void Faixa(std::initializer_list<std::array<double, 3>> pontos, GLenum modo = GL_LINE_STRIP) {
    Gl().Begin(modo);
    for (const auto& p : pontos) Gl().Vertex3d(p[0], p[1], p[2]);
    Gl().End();
}

} // namespace

// The edge at y1 lies at z1 and the edge at y2 lies at z2, so differing values give a sloping
// face: (x1, 2, x2, 3, 2, 0) runs from an eave at y = 2, z = 2 to a ridge at y = 3, z = 0. Passing
// 1e30 as z2 means upright, at z1 throughout; the comparison is exact, so callers must pass that
// very literal.
void PoligonoXY(double x1, double y1, double x2, double y2, double z1, double z2) {
    const double z = z2 == 1e30 ? z1 : z2;
    Faixa({{x2, y2, z}, {x1, y2, z}, {x1, y1, z1}, {x2, y1, z1}}, GL_POLYGON);
}

void PoligonoXZ(double x1, double z1, double x2, double z2, double y) {
    Faixa({{x2, y, z2}, {x1, y, z2}, {x1, y, z1}, {x2, y, z1}}, GL_POLYGON);
}

// The arguments come as z before y, unlike PoligonoXY where y follows x.
void PoligonoYZ(double z1, double y1, double z2, double y2, double x) {
    Faixa({{x, y2, z2}, {x, y2, z1}, {x, y1, z1}, {x, y1, z2}}, GL_POLYGON);
}

TfraOpenGL::TfraOpenGL(QWidget* dono) : QFrame(dono) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    OpenGLPanel1 = new TOpenGLPanel(this);
    OpenGLPanel1->setObjectName(QStringLiteral("OpenGLPanel1"));
    OpenGLPanel1->Font3D_Enabled = true;
    OpenGLPanel1->Font3D_Type = QFont(QStringLiteral("Arial"));
    OpenGLPanel1->Font3D_Type.setPixelSize(9);
    OpenGLPanel1->Font3D_Extrustion = 0.1f;
    OpenGLPanel1->OnInit = [this](TOpenGLPanel*) { OpenGLPanel1Init(); };
    OpenGLPanel1->OnResize = [this](TOpenGLPanel*) { OpenGLPanel1Resize(); };
    OpenGLPanel1->OnPaint = [this](TOpenGLPanel*) { OpenGLPanel1Paint(); };
    // Mouse events on the panel go to the panel, not to this frame; the filter lets eventFilter
    // see them first.
    OpenGLPanel1->installEventFilter(this);
    l->addWidget(OpenGLPanel1);
}

// The panel is a child and is deleted later, by the base class destructor, so its context can
// still be reached here to free the fonts.
TfraOpenGL::~TfraOpenGL() {
    LiberaFontes();
}

void TfraOpenGL::Inicializa() {
    Fontes.clear();
    TipoEdificacao = 0;
}

void TfraOpenGL::LiberaFontes() {
    if (Fontes.empty()) return;
    // The display lists belong to the panel's context, which must be current to free them.
    const bool corrente = OpenGLPanel1->TemContexto() && OpenGLPanel1->MakeOpenGLPanelCurrent();
    Fontes.clear();
    if (corrente) OpenGLPanel1->MakeOpenGLPanelNotCurrent();
}

// Sets a symmetric perspective with a 45 degree vertical field of view: topo is tan(22.5°) =
// 0.414, and an 800 by 400 panel gets 0.828 to each side. Texto3D relies on that symmetry when it
// moves labels. Ends with the modelview matrix selected, because the paint code pushes onto the
// current matrix without choosing a mode.
void TfraOpenGL::Projecao() {
    const int w = OpenGLPanel1->width(), h = OpenGLPanel1->height();
    Gl().Viewport(0, 0, w, h);
    Gl().MatrixMode(GL_PROJECTION);
    Gl().LoadIdentity();
    const double aspecto = h == 0 ? w : static_cast<double>(w) / h;
    const double perto = 1, longe = 2000, topo = perto * std::tan(45.0 / 2 * Pi / 180);
    Gl().Frustum(-topo * aspecto, topo * aspecto, -topo, topo, perto, longe);
    Gl().MatrixMode(GL_MODELVIEW);
    Gl().LoadIdentity();
}

// Overwrites the camera and the opacity, so values given to DefineCamera before this runs are
// lost. Altura is left alone.
void TfraOpenGL::OpenGLPanel1Init() {
    Elevacao = 30;
    Azimute = 45;
    Distancia = -15;
    Opacidade = 1;
    Projecao();
    Gl().Enable(GL_DEPTH_TEST);
    Gl().ClearColor(0.9f, 0.9f, 0.9f, 1);
    // Without blending, the alpha passed to Cor would have no effect, and neither fading nor
    // highlighting would show.
    Gl().Enable(GL_BLEND);
    Gl().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Gl().ShadeModel(GL_FLAT);
    Gl().Enable(GL_LINE_SMOOTH);
    Gl().Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

void TfraOpenGL::OpenGLPanel1Resize() {
    Projecao();
    // Retried on later resizes while attempts are left, never in a loop.
    if (Fontes.empty() && TentativasFonte > 0) {
        // Counted before the outcome is known, so a failed creation uses up an attempt too. Until
        // one succeeds Fontes stays empty and the scene is drawn without labels.
        --TentativasFonte;
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(50);
        auto fonte = OpenGLPanel1->Create3DFont(arial, 32, 192, 1, 1, OpenGLPanel1->Font3D_Format);
        if (fonte) {
            // This becomes font 0, the index the labels in this code ask for. The repaint makes
            // them appear without waiting for another event.
            Fontes.push_back(std::move(fonte));
            OpenGLPanel1->update();
        }
    }
}

// Strength of an item from the highlight: 23 shows all at full strength, 22 fades all to 0.1, and
// another value gives 1 to the item with that code and 0.2 to the rest.
double TfraOpenGL::AlfaItem(int codigo) const {
    if (ItemDestacado == 23) return 1;
    if (ItemDestacado == 22) return 0.1;
    return codigo == ItemDestacado ? 1 : 0.2;
}

namespace {

// Eye-space point of the column-major modelview matrix m applied to (x, y, z, 1).
struct V3 {
    double x, y, z;
};
// Columns are stored one after another, so m[12] to m[14] hold the translation. The fourth row is
// not computed, which suits matrices built from moves, turns and scalings.
V3 Aplica(const double* m, double x, double y, double z, double w = 1) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
            m[2] * x + m[6] * y + m[10] * z + m[14] * w};
}

// Where an eye-space point lands on the panel: normalised device x and y.
bool Projeta(const double* p, const V3& v, double& nx, double& ny) {
    const double cw = p[3] * v.x + p[7] * v.y + p[11] * v.z + p[15];
    // A point level with the eye or behind it has no place on the panel; dividing by such a value
    // would flip it or blow it up.
    if (cw <= 1e-9) return false;
    nx = (p[0] * v.x + p[4] * v.y + p[8] * v.z + p[12]) / cw;
    ny = (p[1] * v.x + p[5] * v.y + p[9] * v.z + p[13]) / cw;
    return true;
}

struct Quadro {
    bool ok = false;
    double nx[4]{}, ny[4]{}; // corners (-w/2,-h/2), (w/2,-h/2), (w/2,h/2), (-w/2,h/2)
    // Cross product of the bottom and left edges: positive when the label is seen from its front,
    // negative when mirrored. Its size is the area in normalised units, where the whole panel is
    // 4; a box from -0.5 to 0.5 both ways gives 1.
    double Orientacao() const {
        return (nx[1] - nx[0]) * (ny[3] - ny[0]) - (ny[1] - ny[0]) * (nx[3] - nx[0]);
    }
    // Means upside down only once Orientacao is positive; a mirrored label also runs leftwards.
    bool DeCabeca() const { return nx[1] < nx[0]; }
};

// The label's box from (x0, y0) to (x1, y1) in its own plane.
Quadro ProjetaRotulo(const double* mv, const double* p, double x0, double y0, double x1, double y1) {
    Quadro q;
    const double cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
    // The first corner that cannot be projected stops the work and leaves the remaining ones at 0,
    // so check ok before using the corners.
    q.ok = true;
    for (int i = 0; i < 4; ++i)
        q.ok = q.ok && Projeta(p, Aplica(mv, cx[i], cy[i], 0), q.nx[i], q.ny[i]);
    return q;
}

} // namespace

// Places a label and keeps it readable: it applies the position, scale and turns, projects the
// label's box with GL's own matrices, turns it if mirrored or upside down, nudges it inside the
// panel, records where it landed and then draws it in the current colour.
void TfraOpenGL::Texto3D(double x, double y, double z, std::string_view texto, int fonte, double escala,
                         std::initializer_list<Rotacao3D> rotacoes) {
    if (fonte < 0 || fonte >= static_cast<int>(Fontes.size())) return;
    // Everything below, including the matrix loaded while nudging, is undone by the PopMatrix at
    // the end.
    Gl().PushMatrix();
    Gl().Translated(x, y, z);
    // Zero means no scaling; applied literally it would collapse the label to a point.
    if (escala != 0) Gl().Scaled(escala, escala, escala);
    double w = 0, h = 0, d = 0;
    // One character is not measured: it is drawn from the point, not centred on it.
    OpenGLPanel1->Get3DTextSize(Fontes[static_cast<std::size_t>(fonte)].get(), texto, &w, &h, &d);
    // Each turn acts on axes already turned by the earlier ones, so the last in the list reaches
    // the letters first: {lay flat, -90 about z} spins the text in its own plane and then lays it
    // on the floor.
    for (const Rotacao3D& r : rotacoes) Gl().Rotated(r.Angulo, r.X, r.Y, r.Z);
    double mv[16], p[16];
    GLint vp[4] = {0, 0, 1, 1};
    Gl().GetDoublev(GL_MODELVIEW_MATRIX, mv);
    Gl().GetDoublev(GL_PROJECTION_MATRIX, p);
    Gl().GetIntegerv(GL_VIEWPORT, vp);
    // The label's box: centred on its point, but a one-character label is drawn from its
    // point (its size measured on the character twice).
    double bx0 = -w / 2, by0 = -h / 2, bx1 = w / 2, by1 = h / 2;
    if (texto.size() == 1) {
        double w2 = 0, h2 = 0, d2 = 0;
        OpenGLPanel1->Get3DTextSize(Fontes[static_cast<std::size_t>(fonte)].get(), std::string(2, texto[0]),
                                    &w2, &h2, &d2);
        bx0 = by0 = 0;
        bx1 = w2 / 2;
        by1 = h2;
    }
    // Reads mv by reference, so mv must be fetched again after each GL rotation or the corners
    // would describe the old position.
    const auto projeta = [&] { return ProjetaRotulo(mv, p, bx0, by0, bx1, by1); };
    Quadro q = projeta();
    if (q.ok) {
        // Seen from behind, a flat label reads mirrored: turn it about its upright axis. Then
        // one whose reading runs leftwards is upside down: turn it in its plane.
        if (q.Orientacao() < 0) {
            Gl().Rotated(180, 0, 1, 0);
            Gl().GetDoublev(GL_MODELVIEW_MATRIX, mv);
            q = projeta();
        }
        if (q.ok && q.DeCabeca()) {
            Gl().Rotated(180, 0, 0, 1);
            Gl().GetDoublev(GL_MODELVIEW_MATRIX, mv);
            q = projeta();
        }
    }
    if (q.ok) {
        // A label the panel's edge would cut is moved inside it, at its own depth. A label
        // slanted in depth does not move evenly, so the move is refined a few times.
        const double margemX = 4.0 / std::max(1, vp[2]), margemY = 4.0 / std::max(1, vp[3]);
        // Shift that brings the span a to b inside the panel. The margin is two pixels, since 2
        // normalised units cover the panel: 4 / 800 = 0.005. With a margin of 0.01, a span from
        // -1.1 to -0.8 gives 0.11. The too-wide case comes first because such a span cannot
        // satisfy both edges.
        const auto desvio = [](double a, double b, double margem) {
            if (b - a > 2 - 2 * margem) return -1 + margem - a; // wider than the panel: its start shows
            if (a < -1 + margem) return -1 + margem - a;
            if (b > 1 - margem) return 1 - margem - b;
            return 0.0;
        };
        // Ends early once both shifts are below 0.0001, or when a corner can no longer be
        // projected.
        for (int passo = 0; passo < 6 && q.ok; ++passo) {
            double x0 = q.nx[0], x1 = q.nx[0], y0 = q.ny[0], y1 = q.ny[0];
            for (int i = 1; i < 4; ++i) {
                x0 = std::min(x0, q.nx[i]);
                x1 = std::max(x1, q.nx[i]);
                y0 = std::min(y0, q.ny[i]);
                y1 = std::max(y1, q.ny[i]);
            }
            // Only a label the panel shows in part; one wholly outside stays where it is.
            if (passo == 0 && !(x1 > -1 && x0 < 1 && y1 > -1 && y0 < 1)) break;
            const double dx = desvio(x0, x1, margemX), dy = desvio(y0, y1, margemY);
            if (std::fabs(dx) < 1e-4 && std::fabs(dy) < 1e-4) break;
            // The label's point in eye space; -o.z is its distance ahead of the eye. On a square
            // panel p[0] is 2.414, so a shift of 0.1 at distance 15 moves it 0.1 * 15 / 2.414 =
            // 0.62 units.
            const V3 o = Aplica(mv, 0, 0, 0);
            if (p[0] == 0 || p[5] == 0) break;
            // For the panel's frustum a shift of the normalised position is a shift in the eye
            // plane of the label's depth.
            mv[12] += dx * -o.z / p[0];
            mv[13] += dy * -o.z / p[5];
            // GL must take over the moved matrix, since the text is drawn with GL's copy and not
            // with mv.
            Gl().LoadMatrixd(mv);
            q = projeta();
        }
        RotuloDesenhado r;
        r.Texto = std::string(texto);
        // Recorded in viewport pixels from the top left, so y is flipped: on an 800 by 600 panel,
        // (-0.5, 0.5) becomes (200, 150). Labels wholly outside the panel are recorded as well.
        r.Esquerda = r.Direita = (q.nx[0] + 1) / 2 * vp[2];
        r.Topo = r.Base = (1 - q.ny[0]) / 2 * vp[3];
        for (int i = 0; i < 4; ++i) {
            r.Esquerda = std::min(r.Esquerda, (q.nx[i] + 1) / 2 * vp[2]);
            r.Direita = std::max(r.Direita, (q.nx[i] + 1) / 2 * vp[2]);
            r.Topo = std::min(r.Topo, (1 - q.ny[i]) / 2 * vp[3]);
            r.Base = std::max(r.Base, (1 - q.ny[i]) / 2 * vp[3]);
        }
        // Taken from the final corners, after the turns and nudges. The upside-down test below
        // works in pixels: a 100 pixel baseline counts when it runs more than 20 pixels leftwards.
        r.Espelhado = q.Orientacao() < 0;
        // Text running up or down the panel reads either way; leftwards it is upside down.
        r.DeCabeca = q.nx[1] - q.nx[0] <
                     -0.2 * std::hypot((q.nx[1] - q.nx[0]) * vp[2], (q.ny[1] - q.ny[0]) * vp[3]) / vp[2];
        // The panel's 4 normalised units of area stand for vp[2] * vp[3] pixels, hence the
        // division by 4.
        r.AreaTela = std::fabs(q.Orientacao()) * vp[2] * vp[3] / 4;
        RotulosDesenhados.push_back(std::move(r));
    }
    // Moves from the centre to the text's corner along the turned axes. For a one-character label
    // w and h are 0 here, so nothing moves.
    Gl().Translated(-w / 2, -h / 2, 0);
    Gl().Scaled(1, 1, 0.001); // flat letters
    OpenGLPanel1->Draw3DText(Fontes[static_cast<std::size_t>(fonte)].get(), texto);
    Gl().PopMatrix();
}

// Type 3 is a plain box 8 high. The others share walls 2 high and differ in the roof: 0 has a
// ridge at z = 0, 1 a single slope rising from z = -2 to z = 2, and the remaining case the arch.
void TfraOpenGL::Edificacao() {
    const double a = Opacidade;
    if (TipoEdificacao == 3) {
        Cor(0.6, 0.6, 0.6, a);
        PoligonoXY(-3, 0, 3, 8, 2, 1e30);
        PoligonoXY(-3, 0, 3, 8, -2, 1e30);
        Cor(0.8, 0.8, 0.8, a);
        PoligonoYZ(-2, 0, 2, 8, 3);
        PoligonoYZ(-2, 0, 2, 8, -3);
        Cor(0.7, 0.4, 0.4, a);
        PoligonoXZ(-3, -2, 3, 2, 8);
        Cor(0, 0, 0, a);
        // Outlines sit 0.01 off the faces; at the same depth the two would flicker through each
        // other.
        for (double z : {2.01, -2.01})
            Faixa({{-3, 0.01, z}, {3, 0.01, z}, {3, 8.01, z}, {-3, 8.01, z}}, GL_LINE_LOOP);
        for (double x : {3.0, -3.0})
            for (double y : {8.01, 0.01}) Linha(x, y, -2, x, y, 2);
        return;
    }
    // One grey for each stretch of ZonasX, so the wall zones can be told apart beside their
    // labels.
    const double cinzas[3] = {0.5, 0.6, 0.7};
    for (int i = 0; i < 3; ++i) {
        Cor(cinzas[i], cinzas[i], cinzas[i], a);
        PoligonoXY(ZonasX[i], 0, ZonasX[i + 1], 2, 2, 1e30);
        PoligonoXY(ZonasX[i], 0, ZonasX[i + 1], 2, -2, 1e30);
    }
    for (double x : {3.0, -3.0}) {
        Cor(0.8, 0.8, 0.8, a);
        PoligonoYZ(-2, 0, 0, 2, x);
        Cor(0.9, 0.9, 0.9, a);
        PoligonoYZ(0, 0, 2, 2, x);
    }
    Cor(0, 0, 0, a);
    for (double z : {2.01, -2.01}) Faixa({{-3, 2.01, z}, {-3, 0.01, z}, {3, 0.01, z}, {3, 2.01, z}});
    for (double x : {3.01, -3.01})
        for (double y : {2.01, 0.01}) Linha(x, y, -2, x, y, 2);
    for (int i = 0; i < 3; ++i) {
        const double x1 = ZonasX[i], x2 = ZonasX[i + 1];
        Cor(CoresTelhado[i][0], CoresTelhado[i][1], CoresTelhado[i][2], a);
        if (TipoEdificacao == 0) {
            PoligonoXY(x1, 2, x2, 3, 2, 0);
            PoligonoXY(x1, 2, x2, 3, -2, 0);
        } else if (TipoEdificacao == 1) {
            PoligonoXY(x1, 2, x2, 3, -2, 2);
        } else {
            // Seven profile points make six flat strips along x.
            for (int k = 0; k < 6; ++k)
                Faixa({{x1, Arco[k][1], Arco[k][0]},
                       {x2, Arco[k][1], Arco[k][0]},
                       {x2, Arco[k + 1][1], Arco[k + 1][0]},
                       {x1, Arco[k + 1][1], Arco[k + 1][0]}},
                      GL_POLYGON);
        }
    }
    Cor(1, 1, 1, a);
    for (double x : {3.0, -3.0}) {
        if (TipoEdificacao == 0)
            Faixa({{x, 2, -2}, {x, 3, 0}, {x, 2, 2}}, GL_TRIANGLES);
        else if (TipoEdificacao == 1)
            Faixa({{x, 2, -2}, {x, 3, 2}, {x, 2, 2}}, GL_TRIANGLES);
        else {
            // The fan starts at the middle of the eave line, from where the whole arch profile can
            // be reached by straight lines.
            Gl().Begin(GL_TRIANGLE_FAN);
            Gl().Vertex3d(x, 2, 0);
            for (const auto& p : Arco) Gl().Vertex3d(x, p[1], p[0]);
            Gl().End();
        }
    }
    // The single slope leaves the wall at z = 2 open between the eave at y = 2 and the roof at y =
    // 3; this closes it.
    if (TipoEdificacao == 1) PoligonoXY(-3, 2, 3, 3, 2, 1e30);
    Cor(0, 0, 0, a);
    // One unbroken strip traces both slopes, so it passes the ridge again on its way to the second
    // eave.
    if (TipoEdificacao == 0)
        Faixa({{-3, 3.01, 0}, {3, 3.01, 0}, {3, 2.01, 2}, {-3, 2.01, 2}, {-3, 3.01, 0}, {-3, 2.01, -2},
               {3, 2.01, -2}, {3, 3.01, 0}});
    else if (TipoEdificacao == 1)
        Faixa({{-3, 3.01, 2}, {3, 3.01, 2}, {3, 2.01, 2}, {-3, 2.01, 2}, {-3, 3.01, 2}, {-3, 2.01, -2},
               {3, 2.01, -2}, {3, 3.01, 2}});
    else {
        Gl().Begin(GL_LINE_STRIP);
        Gl().Vertex3d(3, 2.01, 2);
        Gl().Vertex3d(-3, 2.01, 2);
        for (int k = 6; k >= 0; --k) Gl().Vertex3d(-3, Arco[k][1] + 0.01, Arco[k][0]);
        Gl().Vertex3d(-3, 2.01, -2);
        Gl().Vertex3d(3, 2.01, -2);
        for (int k = 0; k < 7; ++k) Gl().Vertex3d(3, Arco[k][1] + 0.01, Arco[k][0]);
        Gl().Vertex3d(3, 2.01, 2);
        Gl().End();
    }
}

// Draws dimensions, zone labels, frames and the roof angle, each tied to a code that ItemDestacado
// can select. The codes here must agree with AlfaItem.
void TfraOpenGL::Itens() {
    const bool galpao = TipoEdificacao != 3;
    // Each item in black at its strength; invisible ones are skipped.
    auto item = [this](int codigo) {
        const double a = AlfaItem(codigo) * Opacidade;
        // At Opacidade 0.04 the highlighted item keeps 0.04 and is drawn, while the others fall to
        // 0.008 and are skipped. On success the colour is already set, so draw straight after the
        // call.
        if (a <= 0.01) return false;
        Cor(0, 0, 0, a);
        return true;
    };
    const Rotacao3D deitado{-90, 1, 0, 0};
    if (item(0)) {
        Linha(-3, 0.01, 2, -3, 0.01, 4.2);
        Linha(-3.2, 0.01, 4, 3.2, 0.01, 4);
        Linha(3, 0.01, 4.2, 3, 0.01, 2);
        Texto3D(0, 0.01, 3.8, "a", 0, 1, {deitado});
    }
    if (item(4)) {
        Linha(-3, 0.01, -2, -5.2, 0.01, -2);
        Linha(-5, 0.01, -2.2, -5, 0.01, 2.2);
        Linha(-3, 0.01, 2, -5.2, 0.01, 2);
        Texto3D(-4.8, 0.01, 0, "b", 0, 1, {deitado, {-90, 0, 0, 1}});
    }
    if (item(12)) {
        const double H = galpao ? 2 : 8;
        Linha(-3, 0.01, -2, -3, 0.01, -4.2);
        Linha(-3, -0.2, -4, -3, H + 0.2, -4);
        Linha(-3, H, -2, -3, H, -4.2);
        Texto3D(-3, galpao ? 0.8 : 3.8, -3.8, "h", 0, 1, {{-90, 0, 1, 0}});
    }
    if (!galpao) return; // the multi-storey building has no zones, roof rise, frames or θ
    // Midpoints of the ZonasX stretches, such as (-3 - 1.5) / 2 = -2.25; they must change along
    // with ZonasX.
    const double xs[3] = {-2.25, -0.75, 1.5};
    const char* const nomesA[3] = {"A1", "A2", "A3"};
    const char* const nomesB[3] = {"B1", "B2", "B3"};
    for (int i = 0; i < 3; ++i) {
        if (item(1 + i)) Texto3D(xs[i], 1, 2.01, nomesA[i], 0, 1);
        if (item(5 + i)) Texto3D(xs[i], 1, -2.01, nomesB[i], 0, 1, {{180, 0, 1, 0}});
    }
    if (item(8)) Texto3D(-3.01, 1, 1, "C1", 0, 1, {{-90, 0, 1, 0}});
    if (item(9)) Texto3D(-3.01, 1, -1, "C2", 0, 1, {{-90, 0, 1, 0}});
    if (item(10)) Texto3D(3.01, 1, 1, "D1", 0, 1, {{90, 0, 1, 0}});
    if (item(11)) Texto3D(3.01, 1, -1, "D2", 0, 1, {{90, 0, 1, 0}});
    if (item(13)) {
        // Depth at which the roof is highest: the far edge z = 2 for the single slope, z = 0 for
        // the ridge and the arch.
        const double R = TipoEdificacao == 1 ? 2 : 0;
        Linha(-3, 2.01, -2, -3, 2.01, -4.2);
        Linha(-3, 1.81, -4, -3, 3.21, -4);
        Linha(-3, 3, R, -3, 3, -4.2);
        Texto3D(-3, 2.4, -3.4, "h1", 0, 0.7, {{-90, 0, 1, 0}});
    }
    // Roof zones: E, F, I on the side z = 1.01, G, H, J on z = -1.01.
    const char* const telhaPos[3] = {"E ", "F ", "I "};
    // The trailing space makes these two characters long, so Texto3D measures and centres them; a
    // lone letter would be drawn from its point instead.
    const char* const telhaNeg[3] = {"G ", "H ", "J "};
    const int codPos[3] = {14, 15, 18}, codNeg[3] = {16, 17, 19};
    // Just above the roof at z = 1.01 and -1.01, so the surface does not hide the letters. The
    // gable is at 3 - 1.01 / 2 = 2.495 there, and the single slope at 2.7525 and 2.2475.
    const double yPos = TipoEdificacao == 0 ? 2.51 : TipoEdificacao == 2 ? 2.8 : 2.76;
    const double yNeg = TipoEdificacao == 0 ? 2.51 : TipoEdificacao == 2 ? 2.8 : 2.26;
    // Turning by -90 would lay the text flat; -64 leaves it tilted by 26 degrees, close to the
    // gable's 1 in 2 slope of 26.6.
    const Rotacao3D inclinado{-64, 1, 0, 0}, virado{180, 0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        if (item(codPos[i])) {
            // The single slope faces z = -2 over its whole width, so this side's labels are turned
            // round like those of the other side.
            if (TipoEdificacao == 1)
                Texto3D(xs[i], yPos, 1.01, telhaPos[i], 0, 1, {virado, inclinado});
            else
                Texto3D(xs[i], yPos, 1.01, telhaPos[i], 0, 1, {inclinado});
        }
        if (item(codNeg[i])) Texto3D(xs[i], yNeg, -1.01, telhaNeg[i], 0, 1, {virado, inclinado});
    }
    // The frames show as the building fades.
    const double alfaPorticos = AlfaItem(20) * (1 - Opacidade);
    // An item that is not highlighted reaches 0.2 at most, so with Opacidade from 0 to 1 the
    // frames need code 20 or 23 selected and Opacidade below about 0.79.
    if (alfaPorticos > 0.21) {
        Cor(0, 0, 0, alfaPorticos);
        for (int x = -3; x <= 3; ++x) {
            Gl().Begin(GL_LINE_STRIP);
            Gl().Vertex3d(x, 0, 2.02);
            if (TipoEdificacao == 0) {
                Gl().Vertex3d(x, 2.02, 2.02);
                Gl().Vertex3d(x, 3.02, 0);
                Gl().Vertex3d(x, 2.02, -2.02);
            } else if (TipoEdificacao == 1) {
                Gl().Vertex3d(x, 3.02, 2.02);
                Gl().Vertex3d(x, 2.02, -2.02);
            } else {
                // Scaled by 1.01 to keep the frame just outside the arch surface.
                for (int k = 6; k >= 0; --k) Gl().Vertex3d(x, Arco[k][1] * 1.01, Arco[k][0] * 1.01);
            }
            Gl().Vertex3d(x, 0, -2.02);
            Gl().End();
        }
        Linha(-3, 0.02, 2, -3, 0.02, 4.2);
        Linha(-3.2, 0.02, 4, -1.8, 0.02, 4);
        Linha(-2, 0.02, 4.2, -2, 0.02, 2);
        Texto3D(-2.75, 0.01, 3.8, "p", 0, 1, {deitado});
    }
    if (TipoEdificacao != 2 && item(21)) {
        // The arc has radius 1 round the eave at y = 2, z = -2 and runs about 5 degrees past both
        // sides of the angle: the roof slopes are 26.6 and 14 degrees, hence 31 and 19.
        const int ultimo = TipoEdificacao == 0 ? 31 : 19;
        Gl().Begin(GL_LINE_STRIP);
        for (int k = -5; k <= ultimo; ++k)
            Gl().Vertex3d(-3.01, 2 + std::sin(k * Pi / 180), std::cos(k * Pi / 180) - 2);
        Gl().End();
        // The two characters overlap to form the θ.
        Texto3D(-3.01, 2.1, -0.8, "O", 0, 0.5, {{-90, 0, 1, 0}});
        Texto3D(-3.01, 2.35, -0.75, "_", 0, 0.5, {{-90, 0, 1, 0}});
    }
}

void TfraOpenGL::OpenGLPanel1Paint() {
    // Emptied first so that the list describes the latest paint alone.
    RotulosDesenhados.clear();
    Gl().ClearColor(0.61f, 0.87f, 0.94f, 1);
    Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Gl().PushMatrix();
    // Distancia is negative, which pushes the scene away from the eye; at -15 the scene is also
    // raised by 0.75. The scene is first turned about its upright axis by Azimute and then tilted
    // by Elevacao, so the tilt is always towards the viewer.
    Gl().Translated(0, -0.05 * Distancia + Altura, Distancia);
    Gl().Rotated(Elevacao, 1, 0, 0);
    Gl().Rotated(Azimute, 0, 1, 0);
    Cor(0, 0.5, 0, 1);
    PoligonoXZ(-6, -5, 6, 5, 0);
    Cor(0.3, 0.4, 0.8, 1);
    Faixa({{-9, 0, -1}, {-7, 0, 0}, {-9, 0, 1}, {-1, 0, 8}, {0, 0, 6}, {1, 0, 8}}, GL_TRIANGLES);
    // Faces write depth even when nearly transparent and would hide items drawn behind them, so a
    // fully faded building is left out altogether.
    if (Opacidade > 0.01) Edificacao();
    Itens();
    Cor(0.3, 0.4, 0.8, 1);
    Texto3D(-11, 0, 0, "Redad 0°", 0, 1, {{-90, 1, 0, 0}});
    Texto3D(0, 0, 9, "Redad 90°", 0, 1, {{-90, 1, 0, 0}});
    Gl().PopMatrix();
}

// Keeps the state at the press. Moves are measured from it rather than from the previous move, so
// rounding does not build up during a drag.
void TfraOpenGL::OpenGLPanel1MouseDown(int x, int y) {
    MouseX = x;
    MouseY = y;
    ElevacaoInicial = Elevacao;
    AzimuteInicial = Azimute;
    AlturaInicial = Altura;
}

void TfraOpenGL::OpenGLPanel1MouseMove(Qt::MouseButtons botoes, int x, int y) {
    const int w = std::max(1, OpenGLPanel1->width()), h = std::max(1, OpenGLPanel1->height());
    if (botoes & Qt::LeftButton) {
        // A drag over the full height is worth 360 degrees: 50 pixels down on a 400 pixel panel
        // adds 45. The limits keep the camera above the ground and stop it at straight overhead.
        Elevacao = std::clamp((y - MouseY) * 360.0 / h + ElevacaoInicial, 6.0, 90.0);
        Azimute = (x - MouseX) * 360.0 / w + AzimuteInicial;
        while (Azimute > 360) Azimute -= 360;
        while (Azimute < 0) Azimute += 360;
        OpenGLPanel1->update();
    } else if (botoes & Qt::RightButton) {
        // Ten pixels upwards raise the scene by one unit.
        Altura = (MouseY - y) * 0.1 + AlturaInicial;
        OpenGLPanel1->update();
    }
}

// Distancia is negative, so min sets the nearest point, -6, and max the farthest, -30. From -15
// one step gives -14.55 or about -15.46; just the sign of delta counts, not its size.
void TfraOpenGL::FrameMouseWheel(int delta) {
    if (delta > 0)
        Distancia = std::min(Distancia * 0.97, -6.0);
    else
        Distancia = std::max(Distancia / 0.97, -30.0);
    OpenGLPanel1->update();
}

// Stores the values as given, without the limits the mouse and wheel handlers apply.
void TfraOpenGL::DefineCamera(double elevacao, double azimute, double distancia, double opacidade, double altura) {
    Elevacao = elevacao;
    Azimute = azimute;
    Distancia = distancia;
    Opacidade = opacidade;
    Altura = altura;
    OpenGLPanel1->update();
    update();
}

bool TfraOpenGL::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == OpenGLPanel1) {
        if (evento->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(evento);
            OpenGLPanel1MouseDown(m->position().toPoint().x(), m->position().toPoint().y());
        } else if (evento->type() == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(evento);
            OpenGLPanel1MouseMove(m->buttons(), m->position().toPoint().x(), m->position().toPoint().y());
        }
    }
    // The base class does not consume the event, so the panel still receives it after the camera
    // has been updated.
    return QFrame::eventFilter(objeto, evento);
}

void TfraOpenGL::wheelEvent(QWheelEvent* e) {
    FrameMouseWheel(e->angleDelta().y());
    // Accepting the event keeps a parent widget, such as a scroll area, from scrolling as well.
    e->accept();
}

} // namespace zefira
