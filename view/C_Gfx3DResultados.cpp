// Results in the drawing: the deformed shape, the internal-force diagrams along the bars (in
// the bars' local planes or in the plane of the screen), the values at the diagram ends and
// the values of a column's nodes. Everything here reads the model's current diagram set; the
// one thing written is the end displacements the deformed shape leaves on the nodes.
#include "C_Gfx3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "El_eixoslocais.h"
#include "FormatarValor.h"
#include "Numeros.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

plat::Cor Cor(std::int32_t c) {
    return static_cast<plat::Cor>(c);
}

plat::Ponto PontoDaTela(float x, float y) {
    return {PixelTela(x), PixelTela(y)};
}

// Types whose ordinate lies along the bar's local z (axial force, shear z, torsion, moment y)
// rather than its local y (shear y, moment z).
bool OrdenadaEmZ(int tipo) {
    return tipo == S_Diagrama::Normal || tipo == S_Diagrama::CortanteZ || tipo == S_Diagrama::Torcao ||
           tipo == S_Diagrama::MomentoY;
}

// These types are drawn on the opposite side of the bar axis: pontoOrdenada multiplies their
// ordinate by -1. The flip affects the position alone, since colours and printed values still use
// the raw sign, and it does not apply in the plane of the screen.
bool TipoNegado(int tipo) {
    return tipo == S_Diagrama::Torcao || tipo == S_Diagrama::MomentoY || tipo == S_Diagrama::MomentoZ;
}

// Starts from 0, so an empty list answers 0. A NaN entry is passed over, because std::max keeps
// its first argument when the comparison is false.
float MaiorModulo(const std::vector<float>& v) {
    float m = 0.0f;
    for (float x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

} // namespace

// DesenharDiagramasEstilo dereferences both end nodes right after this test passes, so the node
// checks have to stay part of it.
bool CGfx3D::BarraDesenhavel(const CLinha& barra) const {
    return barra.Visivel && barra.Layer && barra.Layer->Visivel && barra.NoInicial && barra.NoFinal &&
           barra.Tipo != TIPO_DIAFRAGMA_RIGIDO;
}

// Each bar's values are triples of x, y and z displacement, one triple per station from the start
// node to the end node. The curve joins the evenly spaced points of the undeformed axis, each
// shifted by its scaled displacement.
void CGfx3D::DesenharDeformada() {
    if (!CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    c.Brush.Color(Cor(clFundo));
    c.Brush.Style(plat::EstiloPincel::Clear);
    c.Pen.Color = Cor(clDeform);
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Pen.Width = 1;
    // Magnifies displacements for the drawing: FatorDiagrama 2 with FatorAnimacao 0.5 gives 10, so
    // a displacement of 0.01 is drawn as 0.1. A FatorAnimacao of 0 draws the undeformed shape.
    const float s = Exibir->FatorDiagrama * 10.0f * FatorAnimacao;
    CListaLinhas& barras = Modelo->Geometria.Barras;
    const S_Diagrama& d = Modelo->DiagramaAtual;
    // Values are matched to bars by index, so a set with another number of entries than the bar
    // list draws nothing and leaves the nodes untouched.
    if (d.Quantidade() != barras.Count()) return;

    // Projetar overwrites its arguments with the screen position. Taking the coordinates by value
    // keeps that change local to the lambda.
    const auto projetado = [&](float x, float y, float z) {
        Projetar(x, y, z);
        return std::array<float, 2>{x, y};
    };
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        if (!b || b->Tipo == TIPO_DIAFRAGMA_RIGIDO || !b->NoInicial || !b->NoFinal) continue;
        const std::vector<float>& v = d.Valores[i];
        // Integer division drops an incomplete last triple: 7 values count as 2 stations.
        const int estacoes = static_cast<int>(v.size()) / 3;
        if (estacoes < 1) continue;
        CPonto& ni = *b->NoInicial;
        CPonto& nf = *b->NoFinal;
        // The unscaled end displacements are stored before the visibility test, so hidden bars
        // update their nodes too. Where several bars share a node, the last one in the list
        // decides its value.
        std::copy_n(v.begin(), 3, ni.Deslocamentos);
        std::copy_n(v.begin() + 3 * (estacoes - 1), 3, nf.Deslocamentos);
        if (!Exibir->DesenharDeformadaIgnorandoLayersInvisiveis &&
            !(b->Visivel && b->Layer && b->Layer->Visivel))
            continue;
        // These types are drawn as one straight segment between the displaced ends, ignoring any
        // stations in between.
        if (b->Tipo == 3 || b->Tipo == 9) {
            const auto a = projetado(ni.X + s * v[0], ni.Y + s * v[1], ni.Z + s * v[2]);
            const float* f = &v[3 * (estacoes - 1)];
            const auto e = projetado(nf.X + s * f[0], nf.Y + s * f[1], nf.Z + s * f[2]);
            RecortarLinha(a[0], a[1], e[0], e[1]);
            continue;
        }
        // The lower limit of 1 avoids dividing by zero for a single station. Such a bar then draws
        // nothing, since a segment needs a previous point.
        const float passo[3] = {(nf.X - ni.X) / std::max(estacoes - 1, 1), (nf.Y - ni.Y) / std::max(estacoes - 1, 1),
                                (nf.Z - ni.Z) / std::max(estacoes - 1, 1)};
        std::array<float, 2> anterior{};
        for (int k = 0; k < estacoes; ++k) {
            const float* u = &v[3 * k];
            const auto p = projetado(ni.X + k * passo[0] + s * u[0], ni.Y + k * passo[1] + s * u[1],
                                     ni.Z + k * passo[2] + s * u[2]);
            if (k > 0) RecortarLinha(anterior[0], anterior[1], p[0], p[1]);
            anterior = p;
        }
    }
}

// Chooses the drawing from the type of the current set. The deformed shape is tested first because
// its values are triples, which the diagram code would read as one ordinate per station.
void CGfx3D::DesenharDiagramas() {
    if (Pagina != PaginaResultados || !Modelo || !Exibir || !CanvasBuffer) return;
    const S_Diagrama& d = Modelo->DiagramaAtual;
    if (d.Vazio() || !Exibir->ExibirDiagramas) return;
    if (d.Tipo == S_Diagrama::Deformada) {
        DesenharDeformada();
        return;
    }
    if (Exibir->DesenharDiagramaPlanoTela != 0)
        DesenharDiagramasPlanoTela();
    else
        DesenharDiagramasEstilo(false);
}

// Repeats the pointer checks because DesenharDiagramasEstilo uses the canvas, the model and the
// display settings without testing them.
void CGfx3D::DesenharDiagramasPlanoTela() {
    if (!Modelo || !Exibir || !CanvasBuffer || Modelo->DiagramaAtual.Vazio()) return;
    DesenharDiagramasEstilo(true);
}

// Handles each bar in three steps: the outline split at sign changes, the ordinate lines, and the
// values at the ends. The two modes share all of it except how pontoOrdenada offsets a point and
// which small diagrams are skipped.
void CGfx3D::DesenharDiagramasEstilo(bool planoTela) {
    plat::Canvas& c = *CanvasBuffer;
    const CExibir& ex = *Exibir;
    const S_Diagrama& d = Modelo->DiagramaAtual;
    CListaLinhas& barras = Modelo->Geometria.Barras;
    // The display sizes are held in centimetres, while the ordinates are added to node
    // coordinates, so they are converted to the current length unit first.
    const auto cm = [](double v) {
        return static_cast<float>(ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA,
                                                       UnidadeComprimentoAtual, v));
    };
    const float H = cm(ex.TamanhoDiagrama), espacamento = cm(ex.DistanciaEntreLinhasDiagrama);
    const float tolerancia = cm(0.01); // 0.1 mm
    const float V = d.MaiorValor;
    // Written as a negation so that a NaN maximum also leaves here, before the division by V
    // below.
    if (!(V >= 0.001f)) return;
    // The largest value gets an ordinate of H times FatorDiagrama, and the others follow in
    // proportion. With V = 50, H = 100 and a factor of 1, a value of 25 is drawn 50 long.
    const float escala = H / V * ex.FatorDiagrama;
    // The factor is a percentage of the largest value: V = 200 with a factor of 5 gives a
    // threshold of 10.
    const float pequeno = std::fabs(V * ex.FatorParaExibirValorDiagramaPequeno * 0.01f);
    // With the option set, values below the threshold are left out; with it clear, they are shown.
    // Magnitudes up to 0.01 get no text in either case.
    const auto valorVisivel = [&](float v) {
        return std::fabs(v) > 0.01f && (!ex.ExibirValoresDosDiagramasPequenos || std::fabs(v) >= pequeno);
    };
    // Converts a model length to a screen offset: Escala 50 gives -2, so a length of 10 becomes
    // -20 before the turn to the bar's angle. An Escala of 0 collapses the ordinates onto the axis
    // instead of dividing by zero.
    const float pixels = Escala != 0 ? -1.0f / (Escala * 0.01f) : 0.0f;

    // The shorter of the two lists sets the limit, so bars without an entry in the set are passed
    // over.
    const int n = std::min(barras.Count(), d.Quantidade());
    for (int i = 0; i < n; ++i) {
        CLinha* b = barras.Barra(i);
        if (!b || !BarraDesenhavel(*b)) continue;
        const std::vector<float>& v = d.Valores[i];
        const int m = static_cast<int>(v.size());
        if (m < 1) continue;
        const float maior = MaiorModulo(v);
        // In the bars' local planes a negligible diagram is skipped whole. In the plane of the
        // screen it is still drawn, as a nearly flat outline.
        if (!planoTela && (maior < 0.001f || (ex.ExibirValoresDosDiagramasPequenos && maior < pequeno))) continue;

        const CPonto& ni = *b->NoInicial;
        const CPonto& nf = *b->NoFinal;
        const float dx = nf.X - ni.X, dy = nf.Y - ni.Y, dz = nf.Z - ni.Z;
        const float comprimento = std::sqrt(dx * dx + dy * dy + dz * dz);
        const int intervalos = std::max(m - 1, 1);
        const float passo[3] = {dx / intervalos, dy / intervalos, dz / intervalos};
        // Stays zero in the plane of the screen, where pontoOrdenada offsets by the screen angle
        // instead of a local axis.
        float eixo[3] = {};
        if (!planoTela) {
            float ex_[3], ey[3], ez[3];
            VetoresEixosSemRotacao(1.0f, dx, dy, dz, ex_, ey, ez, tolerancia);
            std::copy_n(OrdenadaEmZ(d.Tipo) ? ez : ey, 3, eixo);
        }
        // Reads the screen positions stored on the nodes, which must therefore belong to the
        // current view.
        const float angulo = AnguloVetor2D(ni.TelaX, ni.TelaY, nf.TelaX, nf.TelaY);

        // Screen point on the axis at t stations from the start, and of the ordinate there.
        const auto pontoEixo = [&](float t) {
            float x = ni.X + t * passo[0], y = ni.Y + t * passo[1], z = ni.Z + t * passo[2];
            Projetar(x, y, z);
            return std::array<float, 2>{x, y};
        };
        const auto pontoOrdenada = [&](float t, float valor) {
            if (planoTela) {
                std::array<float, 2> p = pontoEixo(t);
                float ox = 0, oy = escala * valor * pixels;
                RotacionarPonto2D(ox, oy, angulo);
                return std::array<float, 2>{p[0] + ox, p[1] + oy};
            }
            const float l = escala * valor * (TipoNegado(d.Tipo) ? -1.0f : 1.0f);
            float x = ni.X + t * passo[0] + l * eixo[0], y = ni.Y + t * passo[1] + l * eixo[1],
                  z = ni.Z + t * passo[2] + l * eixo[2];
            Projetar(x, y, z);
            return std::array<float, 2>{x, y};
        };

        // Outlines between the zero crossings, each closed on the bar axis.
        std::vector<plat::Ponto> contorno;
        const auto desenhar = [&](bool positivo) {
            const plat::Cor cor = Cor(positivo ? clDiagP : clDiagN);
            c.Pen.Color = cor;
            c.Pen.Style = plat::EstiloCaneta::Solid;
            c.Pen.Width = 1;
            c.Brush.Color(cor);
            // Both outline ends lie on the bar axis. The polygon closes itself along it, while the
            // polyline leaves that side open.
            if (ex.EstiloDiagrama == 0) {
                c.Polygon(contorno);
            } else {
                c.Brush.Style(plat::EstiloPincel::Clear);
                c.Polyline(contorno);
            }
        };
        const auto acrescentar = [&](std::array<float, 2> p) { contorno.push_back(PontoDaTela(p[0], p[1])); };
        acrescentar(pontoEixo(0));
        int sinal = 0; // of the reference value; 0 until one above 0.0001 in magnitude
        for (int k = 0; k < m; ++k) {
            const float x = v[k];
            const int s = x > 0 ? 1 : (x < 0 ? -1 : 0);
            // Zeros and values of the running sign extend the current outline. Until a reference
            // sign exists, every value is accepted, so tiny noise near the start does not split
            // the diagram.
            if (sinal == 0 || s == 0 || s == sinal) {
                if (sinal == 0 && std::fabs(x) > 0.0001f) sinal = s;
                acrescentar(pontoOrdenada(static_cast<float>(k), x));
                continue;
            }
            // Station 0 takes the branch above, so k - 1 is valid here. The previous value has the
            // old sign or is zero, so the divisor cannot be zero. From 4 to -2, t = 4/6, placing
            // the crossing two thirds of the way along the interval.
            const float anterior = v[k - 1];
            const float t = std::fabs(anterior / (x - anterior));
            const auto zero = pontoEixo(static_cast<float>(k - 1) + t);
            acrescentar(zero);
            // Must run before sinal changes, because the finished outline takes the colour of the
            // old sign. The next outline then starts at the same crossing, leaving no gap.
            desenhar(sinal > 0);
            contorno.clear();
            acrescentar(zero);
            acrescentar(pontoOrdenada(static_cast<float>(k), x));
            sinal = s;
        }
        float fx = nf.X, fy = nf.Y, fz = nf.Z;
        Projetar(fx, fy, fz);
        acrescentar({fx, fy});
        // A bar whose values all stayed within 0.0001 has no sign and takes the positive colour.
        desenhar(sinal >= 0);

        // Ordinate lines every `espacamento` along the bar.
        if (ex.EstiloDiagrama == 1 && espacamento > 0 && m > 1 && comprimento > 0) {
            const float trecho = comprimento / (m - 1);
            const int linhas = static_cast<int>(std::floor(comprimento / espacamento));
            for (int j = 0; j <= linhas; ++j) {
                const float distancia = j * espacamento;
                const int inferior = static_cast<int>(std::floor(distancia / trecho));
                int superior = static_cast<int>(std::ceil(distancia / trecho));
                // On a station exactly, floor and ceil agree, so the next station is taken to keep
                // an interval. With 5 stations 100 apart, distance 150 uses stations 1 and 2,
                // while distance 400 would need station 5 and ends the loop.
                if (superior == inferior) superior = inferior + 1;
                if (superior > m - 1) break;
                const float t = distancia / trecho;
                const float valor = v[inferior] + (v[superior] - v[inferior]) * (t - inferior);
                const auto a = pontoEixo(t);
                const auto o = pontoOrdenada(t, valor);
                c.Pen.Color = Cor(valor >= 0 ? clDiagP : clDiagN);
                c.MoveTo(PixelTela(a[0]), PixelTela(a[1]));
                c.LineTo(PixelTela(o[0]), PixelTela(o[1]));
            }
        }

        if (ex.ValoresDiagramas) {
            c.Font.Color = Cor(clBarraTxt);
            if (valorVisivel(v[0])) {
                const auto p = pontoOrdenada(0, v[0]);
                TextoNaExtremidade(*b, true, p[0], p[1], " " + FormatarValor(v[0]) + " ");
            }
            if (valorVisivel(v[m - 1])) {
                const auto p = pontoOrdenada(static_cast<float>(m - 1), v[m - 1]);
                TextoNaExtremidade(*b, false, p[0], p[1], " " + FormatarValor(v[m - 1]) + " ");
            }
        }
    }
}

// The text is anchored at the end's node, not at x, y. That point is the tip of the ordinate and
// just gives the direction in which the text runs.
void CGfx3D::TextoNaExtremidade(const CLinha& barra, bool inicio, float x, float y, const std::string& texto) {
    if (!CanvasBuffer || !barra.NoInicial || !barra.NoFinal) return;
    const CPonto& n = inicio ? *barra.NoInicial : *barra.NoFinal;
    const CPonto& f = inicio ? *barra.NoFinal : *barra.NoInicial;
    const float angulo = AnguloVetor2D(n.TelaX, n.TelaY, x, y);
    // Measured from the bar's direction towards its other end, so the choice of side depends on
    // where the ordinate lies. The 0.001 margin keeps rounding around a half turn from switching
    // the alignment.
    const float entre = AnguloEntreVetores2D(n.TelaX, n.TelaY, f.TelaX, f.TelaY, x, y);
    const unsigned alinhamento =
        plat::AlinhaTexto::Left | (entre > std::numbers::pi_v<float> + 0.001f ? plat::AlinhaTexto::Bottom
                                                                                : plat::AlinhaTexto::Top);
    TextoRotacionado(*CanvasBuffer, n.TelaX, n.TelaY, alinhamento, 0, -angulo, texto);
}

// The window's message handler decides whether to draw, by answering 1, and then supplies the
// column index. Besides drawing, each visible node's number and coordinates are copied into the
// column's own entry.
void CGfx3D::DesenharValoresPilar() {
    if (!CanvasBuffer || !Modelo || !OnMensagemGfx) return;
    if (OnMensagemGfx("PEGAR_pc_Result_esq_INDEX", " ") != 1) return;
    CPilar1* pilar = Modelo->Pilares.Pilar(OnMensagemGfx("PEGAR_PILARDIM_INDEX", " "));
    if (!pilar) return;
    plat::Canvas& c = *CanvasBuffer;
    c.Brush.Style(plat::EstiloPincel::Clear);
    c.Pen.Color = plat::clBlue;
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Pen.Width = 2;
    for (auto& e : pilar->Nos) {
        CPonto* no = Modelo->Geometria.Nos.BuscarPorId(e->IdNo);
        if (!no || !no->Visivel) continue;
        e->Valor = no->Numero;
        e->X = no->X;
        e->Y = no->Y;
        e->Z = no->Z;
        const int x = PixelTela(no->TelaX), y = PixelTela(no->TelaY);
        c.Brush.Style(plat::EstiloPincel::Clear);
        c.Ellipse(x - 5, y - 5, x + 5, y + 5);
        const float r = e->Razao;
        // Up to 1.10 is green, up to 1.40 blue, and above that red. The extra 0.00001 keeps ratios
        // of exactly 1.10 and 1.40 in the lower band despite float rounding. A negative ratio is
        // red and printed as a question mark.
        c.Font.Color = r > 1.40001f || r < 0 ? plat::clRed : (r > 1.10001f ? plat::clBlue : plat::clGreen);
        c.TextOut(x + 5, y - 5, r < 0 ? std::string("?") : plat::FormatarFloat(r, "0.##"));
    }
}
