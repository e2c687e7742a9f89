// The bars of the scene: colour and width by page and type, labels, section symbol, halo,
// composite-beam double line, release and semi-rigid end marks and local axes. Drawing a
// bar also leaves the per-repaint marks on its end nodes that the nodes, loads and the
// node information read afterwards (Visivel, Aux, RegiaoTela).
#include "C_Gfx3D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "El_eixoslocais.h"
#include "FormatarValor.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

// A layer's line type or a bar's mark used as the pen style. Codes past the platform's
// styles (which no pen draws sensibly) draw solid.
plat::EstiloCaneta EstiloDeCodigo(std::int32_t codigo) {
    // Both ends are tested before the cast, so a negative code is also drawn solid and no value
    // outside the enumeration reaches the pen.
    if (codigo < 0 || codigo > static_cast<int>(plat::EstiloCaneta::InsideFrame))
        return plat::EstiloCaneta::Solid;
    return static_cast<plat::EstiloCaneta>(codigo);
}

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels: black gives
// 0 and white 255. The halo compares it with 129, about the middle.
double Luminancia(plat::Cor c) {
    return 0.3 * plat::VermelhoDe(c) + 0.59 * plat::VerdeDe(c) + 0.11 * plat::AzulDe(c);
}

// One millimetre in pixels of the canvas the scene is drawn on.
double MilimetroEmPixels(const plat::Canvas& canvas) {
    // An inch has 25.4 mm, so a canvas of 96 pixels per inch gives about 3.78. The result is
    // fractional and the caller does the rounding.
    return canvas.PixelsPerInch() / 25.4;
}

// The name sits in a fixed array that may be filled to its last byte with no terminator, so the
// length search is bounded by the array size.
std::string NomePerfilDe(const S_DadosDimensionamento& d) {
    return std::string(d.Perfil, strnlen(d.Perfil, sizeof d.Perfil));
}

} // namespace

// The query hook, when set, takes the place of the model's own answer.
bool CGfx3D::BarraDimensionada(const CLinha& barra) const {
    return ConsultasDesenho.BarraDimensionada ? ConsultasDesenho.BarraDimensionada(barra)
                                              : Modelo->BarraDimensionada(barra);
}

// Returns -1 when there is no ratio to show, and the callers test the sign. The result pointer is
// checked as well as the design state because it is dereferenced below.
float CGfx3D::RazaoDimensionamento(const CLinha& barra) const {
    if (!BarraDimensionada(barra) || !barra.Dimensionamento) return -1.0f;
    return ConsultasDesenho.MaiorRazaoDimensionamento
               ? ConsultasDesenho.MaiorRazaoDimensionamento(*barra.Dimensionamento)
               : ::MaiorRazaoDimensionamento(*barra.Dimensionamento);
}

// Shared by the draw and by MarcarNosComoNoInicio, so both agree on which bars count. A bar
// without a layer is treated as hidden, which is why both callers assign layer 0 first. The last
// test lets them dereference both end nodes without checking again.
bool CGfx3D::BarraMarcaNos(const CLinha& barra, bool diafragmasExibidos) {
    if (!barra.Visivel || !barra.Layer || !barra.Layer->Visivel) return false;
    if (barra.Tipo == TIPO_DIAFRAGMA_RIGIDO && !diafragmasExibidos) return false;
    return barra.NoInicial && barra.NoFinal;
}

// Rebuilds Visivel and Aux on the nodes as a pass over the bars would leave them, without drawing.
// Diaphragms are passed as not shown, so a node joined to nothing but diaphragms stays hidden.
// RegiaoTela is left alone, since it comes from clipping the drawn line.
void CGfx3D::MarcarNosComoNoInicio() {
    if (!Modelo) return;
    CGeometria& g = Modelo->Geometria;
    for (CEntidade* e : g.Nos) {
        // Aux is a running count, so it has to restart from zero or repeated calls would add up.
        e->Visivel = false;
        e->Aux = 0;
    }
    for (CEntidade* e : g.Barras) {
        auto* barra = static_cast<CLinha*>(e);
        if (!barra->Layer) barra->Layer = g.Layers.Layer(0); // as the draw does
        if (!BarraMarcaNos(*barra, false)) continue;
        for (CPonto* no : {barra->NoInicial, barra->NoFinal}) {
            no->Visivel = true;
            // Counts bar ends meeting at the node: three visible bars sharing it leave 3.
            ++no->Aux;
        }
    }
}

// Indice is the zero-based position in the bar list, while ordem is used just for the shadow grey.
// The pen is prepared first, then labels, halo, line and end marks follow, each later step drawing
// over the earlier ones.
void CGfx3D::DesenharBarra(int indice, int ordem) {
    if (!DesenhoAtivo || !CanvasBuffer || !Modelo || !Exibir) return;
    plat::Canvas& c = *CanvasBuffer;
    CExibir& ex = *Exibir;
    CGeometria& g = Modelo->Geometria;
    c.Brush.Color(static_cast<plat::Cor>(clFundo));

    CLinha* barra = g.Barras.Barra(indice);
    if (!barra) return;
    if (!barra->Layer) barra->Layer = g.Layers.Layer(0);
    // Leaving here, before any node is touched, keeps a hidden bar from making its end nodes
    // visible or adding to their count.
    if (!BarraMarcaNos(*barra, PaginaDeEdicao() && ex.ExibirDR)) return;
    const bool diafragma = barra->Tipo == TIPO_DIAFRAGMA_RIGIDO;
    CPonto* ni = barra->NoInicial;
    CPonto* nf = barra->NoFinal;
    const CLayer& layer = *barra->Layer;
    const bool selecionada = barra->Selecionado;
    const bool paginaDim = Pagina == PaginaDimensionamento;
    const bool vigaMista = barra->IdVigaMista > 0;

    // Design ratio: shown on the design page only.
    float razao = -1.0f;
    // The ratio is looked up just when the caption or the colouring needs it. A composite beam
    // takes it from the beam's id, not from the bar's own design results. In the remaining cases
    // -1 stands for no ratio.
    if (paginaDim && (ex.PercentualDim || ex.DimCor)) {
        if (vigaMista) {
            razao =
                ConsultasDesenho.RazaoVigaMista ? ConsultasDesenho.RazaoVigaMista(barra->IdVigaMista) : -1.0f;
        } else {
            razao = RazaoDimensionamento(*barra);
        }
    }

    // Pen colour and style, font colour.
    const auto corLayer = static_cast<plat::Cor>(layer.Cor);
    const plat::EstiloCaneta estiloLayer = EstiloDeCodigo(layer.TipoLinha);
    if (ex.Sombra) {
        const int n = g.Barras.Quantidade();
        // The grey darkens with the drawing order: with 100 bars, order 0 gives 204, order 50
        // gives 102 and order 100 gives black. The product is taken in 64 bits so that a very
        // large model does not overflow it.
        const int cinza = static_cast<int>(static_cast<long long>(n - ordem) * 204 / n);
        c.Pen.Color = plat::CorDeRgb(cinza, cinza, cinza);
    } else if (paginaDim) {
        const bool corUso = razao >= 0 && ex.DimCor;
        // The ratio becomes a percentage before the colour lookup, so 0.85 is looked up as 85. The
        // zero used without a ratio is not drawn, because corUso guards each use of it.
        const plat::Cor uso = corUso ? static_cast<plat::Cor>(CorPorPercentual(PixelTela(razao * 100.0f))) : 0;
        if (selecionada) {
            c.Pen.Style = plat::EstiloCaneta::Dot;
            c.Pen.Color = static_cast<plat::Cor>(clSelect);
        } else {
            c.Pen.Style = estiloLayer;
            c.Pen.Color = corUso ? uso : corLayer;
        }
        c.Font.Color = corUso ? uso : static_cast<plat::Cor>(clBarraTxt);
    } else {
        if (selecionada) {
            c.Pen.Style = plat::EstiloCaneta::Dot;
            c.Pen.Color = static_cast<plat::Cor>(clSelect);
        } else if (Pagina == PaginaResultados && ex.VerificarFlecha) {
            // Above 1 the bar is red, above 0 up to and including 1 it is blue, and with no
            // positive ratio or no hook it is silver.
            const float f = ConsultasDesenho.RazaoFlecha ? ConsultasDesenho.RazaoFlecha(*barra) : -1.0f;
            c.Pen.Style = estiloLayer;
            c.Pen.Color = f > 1.0f ? plat::clRed : (f > 0.0f ? plat::clBlue : plat::clSilver);
        } else {
            c.Pen.Style = estiloLayer;
            c.Pen.Color = corLayer;
        }
        c.Font.Color = static_cast<plat::Cor>(clBarraTxt);
        // Comes after the choice above so that silver replaces both the layer colour and the
        // deflection colour, while a selected diaphragm keeps its selection look.
        if (diafragma && !selecionada) {
            c.Pen.Color = plat::clSilver;
            c.Pen.Style = estiloLayer;
        }
    }

    // Width by type; a marked bar draws thin in the style of its mark.
    if (selecionada) {
        c.Pen.Width = 1;
    } else {
        switch (barra->Tipo) {
        case TIPO_GRELHA:
        case TIPO_PORTICO_ESPACIAL:
        case TIPO_TERCA:
        case TIPO_PAVIMENTO:
            c.Pen.Width = 2;
            break;
        case TIPO_ELEMENTO_CONCRETO:
            c.Pen.Width = 3;
            break;
        default:
            c.Pen.Width = 1;
            break;
        }
        // Zero is a valid mark; a negative value means none. The mark's style replaces the one
        // chosen above, and a selected bar does not get here, so it keeps its dots.
        if (barra->Marca >= 0) {
            c.Pen.Width = 1;
            c.Pen.Style = EstiloDeCodigo(barra->Marca);
        }
    }

    ni->Visivel = true;
    nf->Visivel = true;

    // The end nodes must already be projected, as their stored screen coordinates are used as they
    // stand.
    const float x1 = ni->TelaX, y1 = ni->TelaY, x2 = nf->TelaX, y2 = nf->TelaY;
    const float xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    // Worked out only for a bar that has a label: most bars of a large model have none.
    const auto anguloTexto = [&] { return -AnguloVetor2D(x1, y1, x2, y2); };
    const int tamanhoFonte = ex.Fonte.Size;

    // First label, hanging below the bar: number, type, combined member, composite beam.
    std::string rotulo;
    // Adds the space only after earlier text, so any mix of options reads cleanly: bar index 11
    // with number and combined member at position 2 gives "12 CMB3".
    auto separar = [](std::string& s) {
        if (!s.empty()) s += ' ';
    };
    if (ex.NumBarras) rotulo = std::to_string(indice + 1);
    if (ex.TipoBarras) {
        separar(rotulo);
        rotulo += SiglaTipoBarra(static_cast<unsigned>(barra->Tipo));
    }
    if (paginaDim) {
        if (ex.Combinadas && barra->IdCombinada != -1) {
            // The design-groups tab of the design page shows the groups instead.
            const int aba = OnMensagemGfx ? OnMensagemGfx("PEGAR_pc_DimEsq_INDEX", " ") : 0;
            if (aba != 3) {
                separar(rotulo);
                int posicao = -1;
                if (ConsultasDesenho.IndiceCombinada) {
                    posicao = ConsultasDesenho.IndiceCombinada(*barra);
                } else {
                    const auto& ids = g.Barras.Combinadas;
                    const auto it = std::find(ids.begin(), ids.end(), barra->IdCombinada);
                    if (it != ids.end()) posicao = static_cast<int>(it - ids.begin());
                }
                // The position is zero-based and the label starts at 1; an id not found in the
                // list leaves -1 and reads CMB0.
                rotulo += "CMB" + std::to_string(posicao + 1);
            }
        }
        if (ex.VigasMistas && vigaMista) {
            separar(rotulo);
            rotulo += "VM" + std::to_string(barra->IdVigaMista);
        }
    }
    if (!rotulo.empty())
        TextoRotacionado(c, xm, ym, plat::AlinhaTexto::Top | plat::AlinhaTexto::Center, tamanhoFonte,
                         anguloTexto(), rotulo);

    // Second label, standing on the bar (design page): usage and profile; the section symbol.
    if (paginaDim) {
        std::string rotulo2;
        // A member the profiles library could not check reads as such, not as its cap value.
        const bool instavel = !vigaMista && razao >= 0 && barra->Dimensionamento &&
                              RazoesNoLimitePerfis(*barra->Dimensionamento) != 0;
        if (ex.PercentualDim)
            rotulo2 = razao < 0 ? "?" : instavel ? RotuloRazaoInstavel : FormatarValor(razao);
        if (ex.NomePerfil) {
            if (!rotulo2.empty()) rotulo2 += " / ";
            const std::string perfil =
                barra->Dimensionamento ? NomePerfilDe(*barra->Dimensionamento) : std::string();
            // A missing design result gives an empty name, which falls under the same length test
            // as a short one and reads "?".
            rotulo2 += perfil.size() < 6 ? std::string("?") : perfil;
        }
        if (ex.ExibirSecao && barra->SecaoUltimo1 != 0) {
            auto contorno = [&](const float(&pontos)[25][3], std::int32_t ultimo) {
                // The stored value is the last index, not a count: 4 means five points. Clamping
                // to 24 keeps the loop inside the 25 rows, and a lone point is not drawn.
                const int n = std::clamp(ultimo, 0, 24) + 1;
                if (n < 2) return;
                std::vector<plat::Ponto> tela;
                tela.reserve(n);
                for (int k = 0; k < n; ++k) {
                    // Projetar overwrites its arguments, so copies are passed and the stored model
                    // points survive for the next repaint.
                    float px = pontos[k][0], py = pontos[k][1], pz = pontos[k][2];
                    Projetar(px, py, pz);
                    tela.push_back({PixelTela(px), PixelTela(py)});
                }
                c.Polyline(tela);
            };
            contorno(barra->SecaoPontos1, barra->SecaoUltimo1);
            contorno(barra->SecaoPontos2, barra->SecaoUltimo2);
        }
        if (!rotulo2.empty())
            TextoRotacionado(c, xm, ym, plat::AlinhaTexto::Baseline | plat::AlinhaTexto::Center, tamanhoFonte,
                             anguloTexto(), rotulo2);
    }

    // Halo of the bar highlighted from the spreadsheet, under the bar itself.
    if (indice == ex.BarraSaliente) {
        // The halo changes width and colour, so the pen is saved and put back for the bar itself.
        const plat::Caneta salva = c.Pen;
        c.Pen.Width = 3;
        c.Pen.Color =
            Luminancia(plat::CorRgb(static_cast<plat::Cor>(clFundo))) < 129 ? plat::clLime : plat::clGreen;
        RecortarLinha(x1, y1, x2, y2);
        c.Pen = salva;
    }

    // Four pixels here and two in the background colour afterwards leave a one-pixel line on each
    // side.
    if (paginaDim && vigaMista) c.Pen.Width = 4;
    // Preset so that an entry the clipping leaves unwritten reaches the node as not calculated. At
    // a shared node the last bar drawn decides the value.
    std::uint8_t regioes[2] = {RegiaoNaoCalculada, RegiaoNaoCalculada};
    RecortarLinha(x1, y1, x2, y2, regioes, 0, -1);
    ni->RegiaoTela = regioes[0];
    nf->RegiaoTela = regioes[1];
    // A composite beam shows as a hollow double line.
    if (paginaDim && vigaMista) {
        c.Pen.Width = 2;
        c.Pen.Color = static_cast<plat::Cor>(clFundo);
        RecortarLinha(x1, y1, x2, y2);
    }

    ++ni->Aux;
    ++nf->Aux;
    // The end marks follow the line because their background fill has to cover it. They also
    // change the pen, hence the width and style set again below.
    DesenharLiberacoes(*barra);
    DesenharSemiRigidos(*barra);

    c.Pen.Width = 1;
    if (ex.EixosLocais && ex.DesenharTextos && !diafragma) {
        // A quarter of the zoom value: 25 pixels in every preset, since the isometric ones are
        // drawn through the same view matrix.
        const float comprimento = std::fabs(Escala) * 0.25f;
        // A tenth of a millimetre in the current length unit, to match the node coordinates:
        // 0.0001 when working in metres.
        const double tolerancia = static_cast<double>(
            ConverterUnidadesCod(UNID_SEM_FORCA, UNID_MM, UNID_SEM_FORCA, UnidadeComprimentoAtual, 0.1L));
        float eixoX[3], eixoY[3], eixoZ[3];
        VetoresEixosLocais(comprimento, 0.0f, nf->X - ni->X, nf->Y - ni->Y, nf->Z - ni->Z, eixoX, eixoY,
                           eixoZ, tolerancia);
        const float mx = (ni->X + nf->X) / 2, my = (ni->Y + nf->Y) / 2, mz = (ni->Z + nf->Z) / 2;
        float ox = mx, oy = my, oz = mz;
        Projetar(ox, oy, oz);
        c.Pen.Style = plat::EstiloCaneta::Solid;
        // The tip is offset in model space and then projected, so each arrow follows the view and
        // shortens as its axis turns towards the viewer.
        auto eixo = [&](const float(&v)[3], std::int32_t cor) {
            float tx = mx + v[0], ty = my + v[1], tz = mz + v[2];
            Projetar(tx, ty, tz);
            c.Pen.Color = static_cast<plat::Cor>(cor);
            DesenharSeta(ox, oy, tx, ty);
        };
        eixo(eixoZ, clEixoZ);
        eixo(eixoX, clEixoX);
        eixo(eixoY, clEixoY);
    }
}

void CGfx3D::DesenharLiberacoes(const CLinha& barra) {
    if (!CanvasBuffer || !Exibir || !Exibir->Descontinuidades) return;
    if (!barra.NoInicial || !barra.NoFinal) return;
    // The first six flags belong to the start node and the last six to the end node; one set flag
    // is enough for a circle.
    const bool inicio = std::any_of(barra.Liberacoes, barra.Liberacoes + 6, [](bool b) { return b; });
    const bool fim = std::any_of(barra.Liberacoes + 6, barra.Liberacoes + 12, [](bool b) { return b; });
    if (!inicio && !fim) return;
    const float x1 = barra.NoInicial->TelaX, y1 = barra.NoInicial->TelaY;
    const float dx = barra.NoFinal->TelaX - x1, dy = barra.NoFinal->TelaY - y1;
    const float comprimento = std::sqrt(dx * dx + dy * dy);
    // Written as a negated test so that a length that is not a number also leaves.
    if (!(comprimento >= 12.0f)) return;

    plat::Canvas& c = *CanvasBuffer;
    c.Pen.Color = plat::clRed;
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Pen.Width = 1;
    c.Brush.Color(static_cast<plat::Cor>(clFundo));
    c.Brush.Style(plat::EstiloPincel::Solid);
    const float a = AnguloPlano(dx, dy);
    const float ca = std::cos(a), sa = std::sin(a);
    if (inicio) {
        const float cx = x1 + 9 * ca, cy = y1 + 9 * sa;
        c.Ellipse(PixelTela(cx - 3), PixelTela(cy - 3), PixelTela(cx + 3), PixelTela(cy + 3));
    }
    if (fim) {
        // Both circles are placed by distance from the start node: on a 100-pixel bar the centres
        // lie at 9 and 91.
        const float d = comprimento - 9;
        const float cx = x1 + d * ca, cy = y1 + d * sa;
        c.Ellipse(PixelTela(cx - 3), PixelTela(cy - 3) - 1, PixelTela(cx + 3), PixelTela(cy + 3) - 1);
    }
}

void CGfx3D::DesenharSemiRigidos(const CLinha& barra) {
    if (!CanvasBuffer || !Exibir || !Exibir->NosSR) return;
    if (!barra.NoInicial || !barra.NoFinal) return;
    plat::Canvas& c = *CanvasBuffer;
    // One millimetre rounded up to whole pixels, so 3.78 becomes a radius of 4 and the circles
    // keep their size on paper or screen at other resolutions.
    const float r = static_cast<float>(std::ceil(MilimetroEmPixels(c)));
    const float x1 = barra.NoInicial->TelaX, y1 = barra.NoInicial->TelaY;
    const float dx = barra.NoFinal->TelaX - x1, dy = barra.NoFinal->TelaY - y1;
    const float comprimento = std::sqrt(dx * dx + dy * dy);
    if (!(comprimento >= 4 * r)) return;
    // The sign does not matter, and a magnitude up to 0.001 counts as no semi-rigidity.
    const bool inicio = std::fabs(barra.SemiRigidezInicial) > 0.001f;
    const bool fim = std::fabs(barra.SemiRigidezFinal) > 0.001f;
    if (!inicio && !fim) return;

    c.Pen.Color = plat::clBlue;
    c.Pen.Style = plat::EstiloCaneta::Solid;
    c.Pen.Width = 2;
    c.Brush.Color(static_cast<plat::Cor>(clFundo));
    c.Brush.Style(plat::EstiloPincel::Solid);
    const float a = AnguloPlano(dx, dy);
    const float ca = std::cos(a), sa = std::sin(a);
    // Takes the distance from the start node. With a radius of 4 on a 200-pixel bar the centres
    // fall at 20 and 180, clear of the release circles at 9 and 191, so both kinds of mark can
    // show together.
    auto circulo = [&](float d) {
        const float cx = x1 + d * ca, cy = y1 + d * sa;
        c.Ellipse(PixelTela(cx - r), PixelTela(cy - r), PixelTela(cx + r), PixelTela(cy + r));
    };
    if (inicio) circulo(5 * r);
    if (fim) circulo(comprimento - 5 * r);
}
