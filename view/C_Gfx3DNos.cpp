// What the scene shows at the nodes and around the model: node numbers and markers, bracing
// marks, springs and the support symbol of each restraint pattern, the global axis tripod
// and the alignment axes with their named circles.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "C_Gfx3D.h"
#include "U_unidades.h"

namespace {

// Screen coordinates become whole pixels by truncation toward zero. A value that is not a
// number or does not fit lands far outside every surface instead of overflowing.
int Px(double v) {
    constexpr double limite = 1 << 28;
    if (!(v > -limite)) return -(1 << 28);
    if (v > limite) return 1 << 28;
    return static_cast<int>(v);
}

plat::Ponto Pt(double x, double y) {
    return {Px(x), Px(y)};
}

plat::Cor CorDe(std::int32_t c) {
    return static_cast<plat::Cor>(c);
}

// A degree of freedom has a spring when its value is neither 0 (free) nor 1 (rigid).
bool TemMola(float v) {
    return std::fabs(v) > 1e-6f && std::fabs(v - 1.0f) > 1e-6f;
}

void Linha(plat::Canvas& c, double x1, double y1, double x2, double y2) {
    c.MoveTo(Px(x1), Px(y1));
    c.LineTo(Px(x2), Px(y2));
}

void Triangulo(plat::Canvas& c, plat::Ponto a, plat::Ponto b, plat::Ponto d) {
    const std::array<plat::Ponto, 3> p{a, b, d};
    c.Polygon(p);
}

// Upper half of the ellipse in the box (counter-clockwise from its right end to its left).
void MeiaElipseSuperior(plat::Canvas& c, int x1, int y1, int x2, int y2) {
    const int cy = (y1 + y2) / 2;
    c.Arc(x1, y1, x2, y2, x2, cy, x1, cy);
}

void MeiaElipseInferior(plat::Canvas& c, int x1, int y1, int x2, int y2) {
    const int cy = (y1 + y2) / 2;
    c.Arc(x1, y1, x2, y2, x1, cy, x2, cy);
}

// Five hatch strokes under a base line, each going down to the left.
void Hachura(plat::Canvas& c, double x, double yTopo, double yBase, double r) {
    for (int i = 1; i <= 5; ++i)
        Linha(c, x - r + 0.4 * r * i, yTopo, x - r + 0.4 * r * (i - 1), yBase);
}

// The support symbol of a restraint pattern (bit i = degree of freedom i restrained), drawn
// from (x, y0) downwards in the pen in force.
void DesenharVinculo(plat::Canvas& c, const CPonto& no, int padrao, double x, double y0, double r,
                     plat::Cor fundo, plat::Cor barra) {
    if (padrao == 0) return;
    const int translacoes = padrao & 7;
    const int rotacoes = padrao & 56;
    const auto trianguloAqua = [&](double topo, double base) {
        c.Brush.Color(plat::clAqua);
        Triangulo(c, Pt(x, topo), Pt(x + r, base), Pt(x - r, base));
    };
    if (padrao == 7) {
        // Pinned.
        trianguloAqua(y0, y0 + r);
    } else if (padrao == 63) {
        // Fixed.
        Linha(c, x, y0, x, y0 + r);
        Linha(c, x - r, y0 + r, x + r, y0 + r);
        Hachura(c, x, y0 + r, y0 + 1.6 * r, r);
    } else if (rotacoes == 0) {
        // Roller: the triangle on a line, with the rigid directions named beside it.
        trianguloAqua(y0, y0 + r);
        Linha(c, x - r, y0 + 1.5 * r, x + r, y0 + 1.5 * r);
        std::string texto;
        static const char* const eixos[3] = {"X,", "Y,", "Z"};
        for (int i = 0; i < 3; ++i)
            if (no.Molas[i] == 1.0f) texto += eixos[i];
        if (!texto.empty() && texto.back() == ',') texto.pop_back();
        c.Brush.Color(fundo);
        c.TextOut(Px(x + 1.2 * r), Px(y0 - 1.2 * r), texto);
    } else if (translacoes == 0) {
        // Rotations only: the stem, two lines and the hatching under the second.
        Linha(c, x, y0, x, y0 + r);
        Linha(c, x - r, y0 + r, x + r, y0 + r);
        Linha(c, x - r, y0 + 1.5 * r, x + r, y0 + 1.5 * r);
        Hachura(c, x, y0 + 1.5 * r, y0 + 2.5 * r, r);
    } else {
        // Any other mix: the stem and a white box holding a triangle on a line.
        Linha(c, x, y0, x, y0 + r);
        c.Brush.Color(plat::clWhite);
        c.Rectangle(Px(x - 1.3 * r), Px(y0 + r), Px(x + 1.3 * r), Px(y0 + 3 * r));
        c.Pen.Color = barra;
        c.Brush.Color(fundo);
        trianguloAqua(y0 + 1.2 * r, y0 + 2.5 * r);
        Linha(c, x - r, y0 + 2.8 * r, x + r, y0 + 2.8 * r);
    }
}

} // namespace

int CGfx3D::PixelsMilimetro(double milimetros) const {
    const int ppi = CanvasBuffer ? CanvasBuffer->PixelsPerInch() : 96;
    return static_cast<int>(std::ceil(milimetros * ppi / 25.4));
}

void CGfx3D::DesenharNos() {
    if (!CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    const CExibir& ex = *Exibir;
    const double r = PixelsMilimetro(1.0);
    const double q = PixelsMilimetro(1.6);
    const unsigned alinhamento = c.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
    c.Pen.Style = plat::EstiloCaneta::Solid;

    int indice = -1;
    for (CEntidade* e : Modelo->Geometria.Nos) {
        ++indice;
        auto* no = static_cast<CPonto*>(e);
        if (!no || no->RegiaoTela != 0) continue;
        if (!(no->Aux > 0 || no->Selecionado)) continue;
        const double x = no->TelaX, y = no->TelaY;

        if (ex.NumNos && ex.DesenharTextos) {
            const std::string numero = std::to_string(indice + 1);
            c.Font.Color = CorDe(clPontoTxt);
            c.Brush.Color(CorDe(clFundo));
            const plat::Tamanho t = c.TextExtent(numero);
            c.TextOut(Px(x) - t.cx / 2, Px(y - t.cy / 2 - 10), numero);
        }

        if (indice == ex.NoSaliente) {
            c.Pen.Color = plat::clGreen;
            c.Brush.Color(plat::clGreen);
            c.Ellipse(Px(x - 5), Px(y - 5), Px(x + 6), Px(y + 6));
        } else if (no->Selecionado) {
            c.Pen.Color = CorDe(clSelect);
            c.Brush.Color(CorDe(clFundo));
            c.Ellipse(Px(x - 3), Px(y - 3), Px(x + 3), Px(y + 3));
        } else if (ex.MarcaPontos) {
            c.Pen.Color = CorDe(clPonto);
            c.Brush.Color(CorDe(clFundo));
            c.Ellipse(Px(x - 2), Px(y - 2), Px(x + 2), Px(y + 2));
            if (ex.Deformada) {
                const double dx = no->Deslocamentos[3], dy = no->Deslocamentos[4];
                c.Ellipse(Px(dx - 2), Px(dy - 2), Px(dx + 2), Px(dy + 2));
            }
        }

        if (Pagina == PaginaDimensionamento && ex.Travamento) {
            c.Brush.Style(plat::EstiloPincel::Solid);
            c.Pen.Style = plat::EstiloCaneta::Solid;
            if (no->TravadoY) {
                c.Brush.Color(CorDe(clEixoY));
                Triangulo(c, Pt(x, y), Pt(x - q, y + 2 * q), Pt(x + q, y + 2 * q));
            }
            if (no->TravadoZ) {
                c.Brush.Color(CorDe(clEixoZ));
                Triangulo(c, Pt(x, y), Pt(x - q, y - 2 * q), Pt(x + q, y - 2 * q));
            }
        }

        if (!ex.Vinculos) continue;
        c.Pen.Color = plat::clNavy;
        double o = 0; // grows as symbols are stacked below the node
        const int alturaFonte = std::abs(c.Font.Height(c.PixelsPerInch()));

        std::string molasT, molasR;
        static const char* const nomesT[3] = {"Kx", "Ky", "Kz"};
        static const char* const nomesR[3] = {"Kgx", "Kgy", "Kgz"};
        for (int i = 0; i < 3; ++i) {
            if (TemMola(no->Molas[i])) molasT += (molasT.empty() ? "" : ",") + std::string(nomesT[i]);
            if (TemMola(no->Molas[i + 3])) molasR += (molasR.empty() ? "" : ",") + std::string(nomesR[i]);
        }
        if (!molasR.empty()) {
            // A spiral of three half ellipses around the node.
            MeiaElipseSuperior(c, Px(x - r), Px(y - r / 2), Px(x), Px(y + r / 2));
            MeiaElipseInferior(c, Px(x - r), Px(y - r), Px(x + r), Px(y + r));
            MeiaElipseSuperior(c, Px(x - 1.5 * r), Px(y - 1.3 * r), Px(x + r), Px(y + 1.3 * r));
            c.TextOut(Px(x + 1.5 * r), Px(y - alturaFonte), molasR);
            o += r;
        }
        if (!molasT.empty()) {
            // A zig-zag hanging below the node.
            const double s = 0.6 * r;
            const std::array<plat::Ponto, 6> mola{Pt(x, y + o),
                                                  Pt(x, y + o + s / 2),
                                                  Pt(x - s, y + o + s),
                                                  Pt(x + s, y + o + 2 * s),
                                                  Pt(x - s, y + o + 3 * s),
                                                  Pt(x, y + o + 3.5 * s)};
            c.Polyline(mola);
            o += 3.5 * s;
            const int meiaFonte = std::abs(c.Font.Height(c.PixelsPerInch()) / 2);
            c.TextOut(Px(x + 1.5 * s), Px(y + o - 3 * s - meiaFonte), molasT);
        }

        int padrao = 0;
        for (int i = 0; i < 6; ++i)
            if (no->Restricoes[i] != 0) padrao |= 1 << i;
        DesenharVinculo(c, *no, padrao, x, y + o, r, CorDe(clFundo), CorDe(clBarra));
    }

    c.Brush.Color(CorDe(clFundo));
    c.SetTextAlign(alinhamento);
}

void CGfx3D::DesenharEixosGlobais() {
    if (!CanvasBuffer || !Exibir) return;
    if (Imprimindo || !Exibir->Eixos || !Exibir->DesenharTextos || Exibir->Proj == 7) return;
    // The size follows the inverse of the view scale so the tripod keeps its size on screen.
    const float escala = MatrizVista.Escala();
    if (!(escala != 0.0f) || !std::isfinite(escala)) return;
    const double k = 30.0 / escala;
    plat::Canvas& c = *CanvasBuffer;

    float ox = 0, oy = 0, oz = 0;
    Projetar(ox, oy, oz);
    const double desvioX = 55.0 - ox;
    const double desvioY = static_cast<double>(JanelaBase) - oy - 90.0;
    const auto tela = [&](double x, double y, double z) {
        float px = static_cast<float>(x), py = static_cast<float>(y), pz = static_cast<float>(z);
        Projetar(px, py, pz);
        return Pt(px + desvioX, py + desvioY);
    };

    // A flat arrow along the axis, its width across it.
    static constexpr double Seta[8][2] = {{0, -0.2}, {0, 0.2},  {1, 0.2},  {1, 0.5},
                                          {1.5, 0},  {1, -0.5}, {1, -0.2}, {0, -0.2}};
    struct EixoTripe {
        int Eixo;      // 0 x, 1 y, 2 z
        int Planos[2]; // the other axis of each of the two planes that hold it
        std::int32_t Cor;
        const char* Rotulo;
    };
    const EixoTripe eixos[3] = {
        {0, {2, 1}, clEixoX, " X "}, {1, {0, 2}, clEixoY, " Y "}, {2, {0, 1}, clEixoZ, " Z "}};

    const unsigned alinhamento = c.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
    c.Brush.Style(plat::EstiloPincel::Clear);
    for (const EixoTripe& e : eixos) {
        c.Pen.Color = CorDe(e.Cor);
        c.Pen.Style = plat::EstiloCaneta::Solid;
        c.Pen.Width = 1;
        for (int outro : e.Planos) {
            std::array<plat::Ponto, 8> pontos;
            for (int i = 0; i < 8; ++i) {
                double p[3] = {0, 0, 0};
                p[e.Eixo] = Seta[i][0] * k;
                p[outro] = Seta[i][1] * k;
                pontos[i] = tela(p[0], p[1], p[2]);
            }
            c.Polyline(pontos);
        }
        double p[3] = {0, 0, 0};
        p[e.Eixo] = 1.9 * k;
        const plat::Ponto rotulo = tela(p[0], p[1], p[2]);
        c.Font.Color = CorDe(e.Cor);
        c.TextOut(rotulo.X - 5, rotulo.Y - 5, e.Rotulo);
    }
    c.SetTextAlign(alinhamento);
}

void CGfx3D::DesenharEixosAlinhamento() {
    if (!CanvasBuffer || !Modelo) return;
    plat::Canvas& c = *CanvasBuffer;
    CListaEixos& lista = Modelo->Geometria.Eixos;

    std::vector<CEixo*> eixos;
    int raio = 0; // the widest name fits every circle
    for (CEntidade* e : lista) {
        auto* eixo = static_cast<CEixo*>(e);
        if (!lista.EixoVisivel(eixo)) continue;
        eixos.push_back(eixo);
        raio = std::max(raio, c.TextWidth(eixo->GetNome()));
    }
    if (eixos.empty()) return;

    const bool secundarios = Modelo->Opcoes.DesenharCirculosSecundarios;
    CLayer* primeiroLayer = Modelo->Geometria.Layers.Layer(0);
    for (CEixo* eixo : eixos) {
        const CLayer* layer = eixo->Layer ? eixo->Layer : primeiroLayer;
        const std::int32_t corLayer = layer ? layer->Cor : 0;
        if (eixo->Selecionado) {
            c.Pen.Color = CorDe(clSelect);
            c.Font.Color = CorDe(clSelect);
            c.Pen.Style = plat::EstiloCaneta::Dot;
        } else {
            c.Pen.Color = CorDe(corLayer);
            c.Font.Color = CorDe(corLayer);
            c.Pen.Style = plat::EstiloCaneta::DashDot;
        }
        const int preenchimento = layer ? layer->Preenchimento : 0;
        c.Brush.Style(preenchimento <= static_cast<int>(plat::EstiloPincel::DiagCross)
                          ? static_cast<plat::EstiloPincel>(preenchimento)
                          : plat::EstiloPincel::Solid);
        c.Pen.Width = 1;

        const float x1 = eixo->Tela[0], y1 = eixo->Tela[1];
        const float x2 = eixo->Tela[3], y2 = eixo->Tela[4];
        RecortarLinha(x1, y1, x2, y2);
        c.Pen.Style = plat::EstiloCaneta::Solid;
        c.Brush.Style(plat::EstiloPincel::Solid);

        // The circles are filled with the background so the line does not cross the names.
        c.Brush.Color(CorDe(clFundo));
        c.Ellipse(Px(x1 - raio), Px(y1 - raio), Px(x1 + raio), Px(y1 + raio));
        if (secundarios) c.Ellipse(Px(x2 - raio), Px(y2 - raio), Px(x2 + raio), Px(y2 + raio));

        const std::string nome = eixo->GetNome();
        const double a = AnguloDirecao2D(x1, y1, x2, y2);
        const int h = std::abs(c.TextHeight(nome)) / 2;
        const double ox = h * std::cos(a + std::numbers::pi), oy = h * std::sin(a + std::numbers::pi);
        const float angulo = static_cast<float>(std::numbers::pi / 2 - a);
        const unsigned alinhamento = plat::AlinhaTexto::Top | plat::AlinhaTexto::Center;
        TextoRotacionado(c, static_cast<float>(x1 + ox), static_cast<float>(y1 + oy), alinhamento,
                         c.Font.Size, angulo, nome);
        if (secundarios)
            TextoRotacionado(c, static_cast<float>(x2 + ox), static_cast<float>(y2 + oy), alinhamento,
                             c.Font.Size, angulo, nome);
    }
}
