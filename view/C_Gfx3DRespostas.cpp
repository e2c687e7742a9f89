// The answer parser: every text that no command took is checked and read according to the
// answer the pending prompt declared (integer, real, text, point, selection), stored in the
// command state, or used to drive the states without a prompt of their own: the selection
// gestures (window, crossing, polygon, fence), the zoom window, the print area, the pan by
// two clicks and the UCS input.
#include "C_Gfx3D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "FilaEntrada.h"
#include "Numeros.h"
#include "S_PlugInModule.h"
#include "Texto.h"
#include "Ui.h"

namespace {

constexpr std::int32_t PassoPronto = 10;
constexpr const char* CaracteresNumero = "1234567890.,eE+- ";
constexpr double GrausParaRadianosResposta = 0.017453292519943295;
constexpr int ToleranciaSelecao = 5; // pixels

constexpr std::uint32_t SoVigaMista = 1u << 22;
constexpr std::uint32_t SemVigaMista = 1u << 23;
constexpr std::uint32_t SoCombinada = 1u << 20;
constexpr std::uint32_t SemCombinada = 1u << 21;

constexpr std::uint8_t ElasticoDesligado = 0;
constexpr std::uint8_t ElasticoPolilinha = 1;
constexpr std::uint8_t ElasticoRetangulo = 2;

bool ComecaCom(std::string_view texto, std::string_view prefixo) {
    return texto.substr(0, prefixo.size()) == prefixo;
}

bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// A number of an answer as a float; none when the piece is not a number or does not fit.
std::optional<float> LerNumero(std::string_view texto) {
    const std::optional<double> v = plat::LerRealEstrito(texto);
    if (!v || std::fabs(*v) > FLT_MAX) return std::nullopt;
    return static_cast<float>(*v);
}

std::vector<std::string_view> Dividir(std::string_view texto, char separador) {
    std::vector<std::string_view> partes;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t fim = texto.find(separador, inicio);
        partes.push_back(
            texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
        if (fim == std::string_view::npos) return partes;
        inicio = fim + 1;
    }
}

// An integer answer: an optional sign and at least one digit, nothing else ("12.9", "1e5",
// "1-2" and a lone sign are no integers). None as well when it does not fit 32 bits.
std::optional<std::int32_t> LerInteiroResposta(std::string_view texto) {
    std::size_t i = 0;
    const bool negativo = !texto.empty() && texto[0] == '-';
    if (!texto.empty() && (texto[0] == '+' || texto[0] == '-')) ++i;
    if (i == texto.size()) return std::nullopt;
    long long valor = 0;
    for (; i < texto.size(); ++i) {
        if (!Digito(texto[i])) return std::nullopt;
        valor = valor * 10 + (texto[i] - '0');
        if (valor > 2147483648LL) return std::nullopt;
    }
    if (negativo) valor = -valor;
    if (valor > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(valor);
}

// A number of a point answer: an empty item counts as 0.
std::optional<float> LerCoordenada(std::string_view texto, bool& algum) {
    if (texto.empty()) return 0.0f;
    algum = true;
    return LerNumero(texto);
}

// A point typed on the keyboard: polar ("d<a", "@d<a", "<a") or up to three coordinates
// separated by "," ("x,y,z", "@dx,dy,dz"). The offset of a relative text is left in x, y, z.
bool LerPontoTeclado(std::string_view texto, float& x, float& y, float& z, bool& relativo) {
    x = y = z = 0.0f;
    bool algum = false; // missing numbers count as 0, but some number must be there
    const std::size_t menor = texto.find('<');
    if (menor != std::string_view::npos) {
        if (texto[0] == '<') {
            const std::optional<float> a = LerCoordenada(texto.substr(1), algum);
            if (!a || !algum) return false;
            relativo = true;
            x = static_cast<float>(std::cos(*a * GrausParaRadianosResposta));
            y = static_cast<float>(std::sin(*a * GrausParaRadianosResposta));
            return true;
        }
        relativo = texto[0] == '@';
        const std::optional<float> d =
            LerCoordenada(texto.substr(relativo ? 1 : 0, menor - (relativo ? 1 : 0)), algum);
        const std::optional<float> a = LerCoordenada(texto.substr(menor + 1), algum);
        if (!d || !a || !algum) return false;
        x = static_cast<float>(*d * std::cos(*a * GrausParaRadianosResposta));
        y = static_cast<float>(*d * std::sin(*a * GrausParaRadianosResposta));
        return true;
    }
    relativo = !texto.empty() && texto[0] == '@';
    if (relativo) texto.remove_prefix(1);
    const std::vector<std::string_view> partes = Dividir(texto, ',');
    if (partes.size() > 3) return false;
    float* destino[3] = {&x, &y, &z};
    for (std::size_t i = 0; i < partes.size(); ++i) {
        const std::optional<float> v = LerCoordenada(partes[i], algum);
        if (!v) return false;
        *destino[i] = *v;
    }
    return algum;
}

// Moves the point onto the axis line through the previous point b that lies closest, in the
// orthogonal plane.
void CorrigirOrto(int plano, const float b[3], float& x, float& y, float& z) {
    switch (plano) {
    case 1:
        z = b[2];
        if (std::fabs(b[0] - x) < std::fabs(b[1] - y))
            x = b[0];
        else
            y = b[1];
        break;
    case 2:
        y = b[1];
        if (std::fabs(b[0] - x) < std::fabs(b[2] - z))
            x = b[0];
        else
            z = b[2];
        break;
    case 3:
        x = b[0];
        if (std::fabs(b[1] - y) < std::fabs(b[2] - z))
            y = b[1];
        else
            z = b[2];
        break;
    default:
        break;
    }
}

// A relative keyboard offset in ortho mode: its first component v, along the axis of the
// plane that the mouse points to from the previous point.
void OffsetOrto(int plano, float v, float dx, float dy, float& x, float& y, float& z) {
    const bool horizontal = std::fabs(dx) >= std::fabs(dy);
    const float h = dx >= 0 ? v : -v; // along the screen's x
    const float w = dy >= 0 ? -v : v; // along the screen's y, which grows downwards
    x = y = z = 0.0f;
    switch (plano) {
    case 1:
        (horizontal ? x : y) = horizontal ? h : w;
        break;
    case 2:
        (horizontal ? x : z) = horizontal ? h : w;
        break;
    case 3:
        (horizontal ? y : z) = horizontal ? h : w;
        break;
    default:
        break;
    }
}

bool NoDaLista(const CListaPontos& nos, const CPonto* no) {
    if (!no) return false;
    for (const CEntidade* e : nos)
        if (e == no) return true;
    return false;
}

// Keeps the first selected entity of the list and deselects the others.
void ManterPrimeiro(CListaEntidades& lista) {
    bool achou = false;
    for (CEntidade* e : lista) {
        if (!e->Selecionado) continue;
        if (achou) e->Selecionado = false;
        achou = true;
    }
}

// Bars picked by a gesture keep only the types and member kinds the prompt allows; a bar of a
// composite beam brings its whole beam when the prompt asks for composite beams.
void FiltrarBarras(CGfx3D& v, bool semMarcadas) {
    const std::uint32_t m = v.Comando.MascaraTiposBarra;
    CListaLinhas& barras = v.Modelo->Geometria.Barras;
    for (int i = 0; i < barras.Quantidade(); ++i) {
        CLinha& b = *barras.Barra(i);
        if (!b.Selecionado) continue;
        if (!(m & CGfx3D::MascaraTipo(b.Tipo))) {
            b.Selecionado = false;
            continue;
        }
        if (m & SoVigaMista) {
            if (b.IdVigaMista < 0) b.Selecionado = false;
        } else if (m & SemVigaMista) {
            if (b.IdVigaMista > 0) b.Selecionado = false;
        } else if (m & SoCombinada) {
            if (b.IdCombinada < 0) b.Selecionado = false;
        }
        if ((m & SemCombinada) && b.IdCombinada >= 0) b.Selecionado = false;
        if (semMarcadas && b.Marca > 0) b.Selecionado = false;
        if ((m & SoVigaMista) && b.IdVigaMista > 0 && b.Selecionado)
            v.Modelo->Travamentos.SelecionarBarrasVigaMista(b.IdVigaMista);
    }
}

// Nodes picked at the end of a bar whose type the prompt does not allow are dropped.
void DesmarcarNosDeTiposExcluidos(CGfx3D& v) {
    const std::uint32_t m = v.Comando.MascaraTiposBarra;
    CListaLinhas& barras = v.Modelo->Geometria.Barras;
    for (int i = 0; i < barras.Quantidade(); ++i) {
        CLinha& b = *barras.Barra(i);
        const bool noSelecionado =
            (b.NoInicial && b.NoInicial->Selecionado) || (b.NoFinal && b.NoFinal->Selecionado);
        if (!noSelecionado || (m & CGfx3D::MascaraTipo(b.Tipo))) continue;
        if (b.NoInicial) b.NoInicial->Selecionado = false;
        if (b.NoFinal) b.NoFinal->Selecionado = false;
    }
}

// The end of a gesture that completes the selection.
void ConcluirSelecao(CGfx3D& v) {
    v.DefinirElastico(ElasticoDesligado, 0, 0);
    v.AtualizarTela();
    v.Comando.Passo = PassoPronto;
}

// The end of a gesture after which more gestures may follow.
void EsperarOutroGesto(CGfx3D& v) {
    v.DefinirElastico(ElasticoDesligado, 0, 0);
    v.AtualizarTela();
    v.Comando.Passo = 0;
}

// The single-entity rule of a prompt that wants exactly one: true when it ended the gesture.
bool RegraUnica(CGfx3D& v, CListaEntidades& lista, std::uint32_t bit) {
    if (!(v.Comando.MascaraEntrada & bit) || lista.ContarSelecionados() == 0) return false;
    ManterPrimeiro(lista);
    ConcluirSelecao(v);
    return true;
}

void SelecionarCargas(CGfx3D& v) {
    const std::uint32_t mascara = v.Comando.MascaraEntrada;
    if (mascara & EntradaComando::CargasConcentradas)
        v.Modelo->Carregamentos.Concentradas.SelecionarPelosNos();
    if (mascara & EntradaComando::CargasDistribuidas)
        v.Modelo->Carregamentos.Distribuidas.SelecionarPelasBarras();
}

// Second corner of a window (left to right) or crossing (right to left) in the selection prompt.
void GestoJanela(CGfx3D& v, float x, float y) {
    sComando& c = v.Comando;
    CGeometria& g = v.Modelo->Geometria;
    const int x1 = static_cast<int>(c.RespostaX), y1 = static_cast<int>(c.RespostaY);
    const int x2 = static_cast<int>(x), y2 = static_cast<int>(y);
    if (c.BarrasSelecionaveis) {
        g.Barras.SelecionarPorJanela(0, ToleranciaSelecao, x1, y1, x2, y2);
        FiltrarBarras(v, true);
        if (RegraUnica(v, g.Barras, EntradaComando::UmaBarra)) return;
    }
    if (c.NosSelecionaveis) {
        g.Nos.SelecionarPorJanela(-1, ToleranciaSelecao, x1, y1, x2, y2);
        if (RegraUnica(v, g.Nos, EntradaComando::UmNo)) return;
    }
    SelecionarCargas(v);
    if (c.MascaraEntrada & (EntradaComando::Eixos | EntradaComando::UmEixo)) {
        g.Eixos.SelecionarPorJanela(0, ToleranciaSelecao, x1, y1, x2, y2);
        if (RegraUnica(v, g.Eixos, EntradaComando::UmEixo)) return;
    }
    DesmarcarNosDeTiposExcluidos(v);
    EsperarOutroGesto(v);
}

std::vector<PontoTela> VerticesGesto(const CGfx3D& v) {
    const int n = std::clamp(v.NumVertices, 0, CGfx3D::MaximoVerticesSelecao);
    std::vector<PontoTela> pontos(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pontos[i] = {v.VerticesSelecao[i].X, v.VerticesSelecao[i].Y};
    return pontos;
}

void FecharPoligono(CGfx3D& v) {
    sComando& c = v.Comando;
    CGeometria& g = v.Modelo->Geometria;
    if (v.NumVertices <= 2) {
        v.DefinirEstado(0, 0, 0, 0);
        return;
    }
    const std::optional<CRegiaoTela> regiao = CRegiaoTela::Poligono(VerticesGesto(v));
    if (!regiao) {
        plat::Ui().MostrarMensagem("A região demarcada para seleção não pôde ser criada ou é inválida");
        v.DefinirEstado(0, 0, 0, 0);
        return;
    }
    if (c.BarrasSelecionaveis) {
        g.Barras.SelecionarPorRegiao(*regiao);
        FiltrarBarras(v, false);
        if (RegraUnica(v, g.Barras, EntradaComando::UmaBarra)) return;
    }
    if (c.NosSelecionaveis) {
        g.Nos.SelecionarPorRegiao(*regiao);
        if (RegraUnica(v, g.Nos, EntradaComando::UmNo)) return;
    }
    SelecionarCargas(v);
    EsperarOutroGesto(v);
}

void FecharCerca(CGfx3D& v) {
    sComando& c = v.Comando;
    CGeometria& g = v.Modelo->Geometria;
    if (v.NumVertices < 2) {
        v.DefinirEstado(0, 0, 0, 0);
        return;
    }
    if (c.BarrasSelecionaveis) {
        g.Barras.SelecionarPorCerca(VerticesGesto(v));
        FiltrarBarras(v, false);
        if (RegraUnica(v, g.Barras, EntradaComando::UmaBarra)) return;
    }
    if (c.MascaraEntrada & EntradaComando::CargasDistribuidas)
        v.Modelo->Carregamentos.Distribuidas.SelecionarPelasBarras();
    EsperarOutroGesto(v);
}

void FecharGesto(CGfx3D& v) {
    if (v.ModoSelecao == 1)
        FecharPoligono(v);
    else
        FecharCerca(v);
}

// A click of the polygon or fence gesture.
void GestoPoligono(CGfx3D& v, float x, float y) {
    sComando& c = v.Comando;
    const plat::Ponto ponto{static_cast<int>(x), static_cast<int>(y)};
    if (c.Passo == 0) {
        c.Passo = 1;
        v.NumVertices = 0;
        v.VerticesSelecao[0] = ponto;
        v.NumVertices = 1;
        v.DefinirElastico(ElasticoPolilinha, v.JanelaEsquerda + ponto.X, v.JanelaTopo + ponto.Y);
        return;
    }
    if (c.Passo == 1) {
        // The gesture holds at most MaximoVerticesSelecao points: the next click closes it.
        if (v.NumVertices >= CGfx3D::MaximoVerticesSelecao) {
            c.Passo = 2;
            FecharGesto(v);
            return;
        }
        v.VerticesSelecao[v.NumVertices] = ponto;
        if (v.ModoSelecao == 1 && v.NumVertices >= 3) {
            const double dx = ponto.X - v.VerticesSelecao[0].X, dy = ponto.Y - v.VerticesSelecao[0].Y;
            // A click back at the first vertex closes the polygon and is no vertex itself.
            if (std::sqrt(dx * dx + dy * dy) < ToleranciaSelecao) {
                c.Passo = 2;
                FecharGesto(v);
                return;
            }
        }
        ++v.NumVertices;
        v.DefinirElastico(ElasticoPolilinha, v.JanelaEsquerda + ponto.X, v.JanelaTopo + ponto.Y);
        return;
    }
    if (c.Passo == 2) FecharGesto(v);
}

// The selection prompt's gestures, by the selection mode.
void GestoSelecao(CGfx3D& v, const std::string& texto, float x, float y) {
    sComando& c = v.Comando;
    if (texto == "ENTER") {
        if (c.Passo == 0) {
            v.DefinirElastico(ElasticoDesligado, 0, 0);
            c.Passo = PassoPronto;
            return;
        }
        if (v.ModoSelecao == 0 || c.Passo != 1) return; // a pending corner waits for its pair
        const int minimo = v.ModoSelecao == 1 ? 3 : 2;
        if (v.NumVertices < minimo) {
            v.DefinirEstado(0, 0, 0, 0);
            v.NumVertices = 0;
            return;
        }
        c.Passo = 2;
        FecharGesto(v);
        return;
    }
    if (v.ModoSelecao == 0) {
        if (c.Passo == 0) {
            c.Passo = 1;
            c.RespostaX = x;
            c.RespostaY = y;
            v.DefinirElastico(ElasticoRetangulo, v.JanelaEsquerda + static_cast<int>(x),
                              v.JanelaTopo + static_cast<int>(y));
        } else if (c.Passo == 1) {
            GestoJanela(v, x, y);
        }
        return;
    }
    if (!texto.empty() && texto[0] == '_') return; // the release of a click
    GestoPoligono(v, x, y);
}

// "tudo" or "all" in the selection prompt: every visible bar on an enabled layer and every
// node, as the prompt allows.
void SelecionarTudoVisivel(CGfx3D& v) {
    const sComando& c = v.Comando;
    CGeometria& g = v.Modelo->Geometria;
    if (c.BarrasSelecionaveis && !(c.MascaraEntrada & EntradaComando::UmaBarra)) {
        g.Barras.DefinirSelecao(false);
        for (int i = 0; i < g.Barras.Quantidade(); ++i) {
            CLinha& b = *g.Barras.Barra(i);
            if (CListaLinhas::BarraVisivel(b) && (!b.Layer || b.Layer->Habilitado)) b.Selecionado = true;
        }
    }
    if (c.NosSelecionaveis) g.Nos.DefinirSelecao(true);
    // Shown at once, as a picked window is: the prompt still waits for its ENTER.
    v.DefinirElastico(ElasticoDesligado, 0, 0);
    v.AtualizarTela();
}

// The first check of an answer that does not look like a number; 1 (rejected with a message)
// or 0 (no answer for this state).
int RecusarInicio(CGfx3D& v, const std::string& texto) {
    switch (v.Comando.Estado) {
    case ecPedirInteiro:
        v.EscreverMensagem("O comando requer um valor númerico inteiro");
        break;
    case ecPedirReal:
        v.EscreverMensagem("O comando requer um valor númerico");
        break;
    case ecPedirPonto:
        v.EscreverMensagem("Ponto inválido");
        break;
    case ecSelecionar:
        // An accepted "tudo" is an answer, not a refusal.
        if ((plat::IguaisSemCaixa(texto, "tudo") || plat::IguaisSemCaixa(texto, "all")) &&
            v.Comando.Passo == 0) {
            SelecionarTudoVisivel(v);
            return 1;
        }
        break;
    default:
        return 0;
    }
    v.EscreverMensagem("Tente novamente:");
    return 1;
}

int RecusarCaracteres(CGfx3D& v) {
    switch (v.Comando.Estado) {
    case ecPedirInteiro:
        v.EscreverMensagem("O comando requer um valor númerico inteiro");
        break;
    case ecPedirReal:
        v.EscreverMensagem("O comando requer um valor número");
        break;
    case ecPedirPonto:
        v.EscreverMensagem("Ponto inválido");
        break;
    default:
        return 0;
    }
    v.EscreverMensagem("Tente novamente:");
    return 1;
}

int Recusar(CGfx3D& v, const char* mensagem) {
    v.EscreverMensagem(mensagem);
    v.EscreverMensagem("Tente novamente:");
    return 1;
}

} // namespace

int CGfx3D::ProcessarResposta(const std::string& texto, int origem) {
    sComando& c = Comando;
    const std::int32_t k = c.TipoResposta;
    std::int32_t a = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;

    if (texto != "ENTER") {
        bool verificar = true; // the character checks
        bool direto = false;   // straight to the state, without source check and parsing
        if (ComecaCom(texto, "__MUP")) {
            if (k == 4) return 1;
            verificar = false;
        } else if (k == 4 && (ComecaCom(texto, "@") || texto.find('<') != std::string::npos)) {
            verificar = false;
        } else if (k == 3) {
            if (texto.empty()) return 0;
            // The answer buffer has room for this many characters: a longer text is refused
            // whole rather than cut behind the user's back.
            if (texto.size() > MaximoTextoResposta)
                return Recusar(*this, "A resposta tem mais de 255 caracteres");
            direto = true;
        }
        if (!direto) {
            if (verificar) {
                if (texto.empty() || !(Digito(texto[0]) || texto[0] == '+' || texto[0] == '-'))
                    return RecusarInicio(*this, texto);
                if (!ValidarCaracteres(texto, CaracteresNumero)) return RecusarCaracteres(*this);
            }
            // Inputs from a source the state does not take are dropped.
            if ((static_cast<std::uint32_t>(origem) & c.MascaraEntrada) == 0) return 1;

            switch (k) {
            case 1: {
                const std::optional<std::int32_t> valor = LerInteiroResposta(texto);
                if (!valor) return Recusar(*this, "O comando requer um valor númerico inteiro");
                a = *valor;
                break;
            }
            case 2: {
                const std::optional<float> valor = LerNumero(Dividir(texto, ',')[0]);
                if (!valor) return Recusar(*this, "O comando requer um valor númerico");
                x = *valor;
                break;
            }
            case 4: {
                const float b[3] = {c.RespostaX, c.RespostaY, c.RespostaZ};
                const bool ortoAtivo = Orto && !SemLinhaElastica;
                if (origem == plat::OrigemMouse) {
                    const std::vector<std::string_view> partes = Dividir(texto, ',');
                    const std::optional<float> px = LerNumero(partes[0]);
                    const std::optional<float> py = partes.size() > 1 ? LerNumero(partes[1]) : std::nullopt;
                    if (!px || !py) return Recusar(*this, "Ponto inválido");
                    CPonto* no = NoCursor;
                    if (NoDaLista(Modelo->Geometria.Nos, no)) {
                        x = static_cast<float>(no->X);
                        y = static_cast<float>(no->Y);
                        z = static_cast<float>(no->Z);
                    } else {
                        x = *px - static_cast<float>(JanelaEsquerda);
                        y = *py - static_cast<float>(JanelaTopo);
                        Desprojetar(x, y, z);
                        NoCursor = nullptr;
                    }
                    if (ortoAtivo) CorrigirOrto(PlanoOrto, b, x, y, z);
                } else {
                    bool relativo = false;
                    if (!LerPontoTeclado(texto, x, y, z, relativo)) return Recusar(*this, "Ponto inválido");
                    if (relativo) {
                        if (ortoAtivo) {
                            float px = b[0], py = b[1], pz = b[2];
                            Projetar(px, py, pz);
                            OffsetOrto(PlanoOrto, x, static_cast<float>(UltimoMouse.X) - px,
                                       static_cast<float>(UltimoMouse.Y) - py, x, y, z);
                        }
                        x += b[0];
                        y += b[1];
                        z += b[2];
                    }
                }
                break;
            }
            case 5: {
                const std::vector<std::string_view> partes = Dividir(texto, ',');
                const std::size_t primeiro = partes[0] == "__MUP" ? 1 : 0;
                const std::optional<float> px =
                    partes.size() > primeiro ? LerNumero(partes[primeiro]) : std::nullopt;
                const std::optional<float> py =
                    partes.size() > primeiro + 1 ? LerNumero(partes[primeiro + 1]) : std::nullopt;
                if (!px || !py) {
                    if (c.Estado == ecSelecionar) EscreverMensagem("Tente novamente:");
                    return 1;
                }
                x = *px - static_cast<float>(JanelaEsquerda);
                y = *py - static_cast<float>(JanelaTopo);
                break;
            }
            default:
                break;
            }
        }
    }

    switch (c.Estado) {
    case ecPlugin:
        // A plug-in that owns the input takes what no command took.
        if (ModuloPlugin && ModuloPlugin->ProcessarEntrada) {
            float ponto[3] = {x, y, z};
            return ModuloPlugin->ProcessarEntrada(a, ponto, texto.c_str()) != 0 ? 1 : 0;
        }
        break;
    case ecOcioso:
    case ecZoomJanela:
    case ecAreaImpressao:
        EntradaRetangulo(a, x, y, texto);
        break;
    case ecPan:
        EntradaPan(a, x, y, texto);
        break;
    case ecUcs:
        EntradaUCS(a, x, y, z, texto);
        break;
    case ecPedirInteiro:
        if (c.Passo == 0) {
            c.RespostaInteira = a;
            c.Passo = PassoPronto;
        }
        break;
    case ecPedirReal:
        if (c.Passo == 0) {
            c.RespostaX = x;
            c.Passo = PassoPronto;
        }
        break;
    case ecPedirTexto:
    case ecPedirOpcao:
        if (c.Passo == 0) {
            const std::size_t n = std::min(texto.size(), MaximoTextoResposta);
            std::memcpy(TextoResposta, texto.data(), n);
            TextoResposta[n] = '\0';
            c.Passo = PassoPronto;
        }
        break;
    case ecPedirPonto:
        c.RespostaInteira = 0;
        if (plat::IguaisSemCaixa(texto, "ENTER")) {
            // Leaves the prompt interrupted; RespostaInteira tells the caller it was "ENTER".
            DefinirEstado(0, 0, 0, 0);
            c.RespostaInteira = 1;
        } else if (c.Passo == 0) {
            c.RespostaX = x;
            c.RespostaY = y;
            c.RespostaZ = z;
            c.Passo = PassoPronto;
        }
        break;
    case ecSelecionar:
        GestoSelecao(*this, texto, x, y);
        break;
    default:
        break;
    }
    return 1;
}

void CGfx3D::EntradaRetangulo(std::int32_t, float x, float y, const std::string& texto) {
    sComando& c = Comando;
    if (texto == "ENTER") {
        if (c.Estado == ecOcioso) {
            c.Passo = 0;
            DefinirElastico(ElasticoDesligado, 0, 0);
            Redesenhar();
        } else if (c.Estado == ecZoomJanela) {
            // The right button zooms out and the zoom window goes on.
            const std::uint8_t eco = Exibir->EcoMensagens;
            Exibir->EcoMensagens = 0;
            ExecutarComando("ZOUT", plat::OrigemTeclado);
            Exibir->EcoMensagens = eco;
            DefinirEstado(ecZoomJanela, 0, EntradaComando::Mouse | EntradaComando::Teclado, 5);
            DefinirCursor(3);
        }
        return;
    }
    const bool soltura = texto.starts_with("__MUP");
    const float x1 = c.RespostaX, y1 = c.RespostaY;
    const bool clique = std::abs(static_cast<int>(x - x1)) < PixelsDeUmClique &&
                        std::abs(static_cast<int>(y - y1)) < PixelsDeUmClique;
    if (c.Estado == ecAreaImpressao) {
        // The print area is dragged, or clicked corner by corner: the release of the click
        // that closed an area starts none, and the release of a click leaves its corner
        // waiting for the other one.
        if (soltura && (c.Passo == 0 || (c.Passo == 1 && clique))) return;
    }
    if (c.Passo == 0) {
        c.Passo = 1;
        c.RespostaX = x;
        c.RespostaY = y;
        DefinirElastico(ElasticoRetangulo, JanelaEsquerda + static_cast<int>(x),
                        JanelaTopo + static_cast<int>(y));
    } else if (c.Passo == 1) {
        bool terminou = true;
        if (c.Estado == ecAreaImpressao) {
            if (!RecusarAreaImpressao(x1, y1, x, y) && OnImprimirArea) OnImprimirArea(x, y);
        } else if (c.Estado == ecOcioso) {
            CGeometria& g = Modelo->Geometria;
            const int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
            const int ix2 = static_cast<int>(x), iy2 = static_cast<int>(y);
            if (c.BarrasSelecionaveis) g.Barras.SelecionarPorJanela(0, ToleranciaSelecao, ix1, iy1, ix2, iy2);
            if (c.NosSelecionaveis) g.Nos.SelecionarPorJanela(-1, ToleranciaSelecao, ix1, iy1, ix2, iy2);
            EscreverMensagem("Selecionadas: " + std::to_string(g.Barras.ContarSelecionados()));
        } else if (clique) {
            // A click, not a window: zoom a step by the button, and the corner stays pending.
            if (c.BotaoMouse & 16)
                ComandoVista("ZOUT");
            else if (c.BotaoMouse & 32)
                ComandoVista("ZIN");
            DefinirElastico(ElasticoDesligado, 0, 0);
            terminou = false;
        } else if (Escala < -0.00005f) {
            const int w = JanelaDireita - JanelaEsquerda, h = JanelaBase - JanelaTopo;
            const double aspecto = h != 0 ? static_cast<double>(w) / h : static_cast<double>(w);
            const double g = y1 != y ? std::fabs(static_cast<double>(x - x1) / (y - y1)) : std::fabs(x1 - x);
            const double fator = g > aspecto ? std::fabs(static_cast<double>(x1 - x) / w)
                                             : std::fabs(static_cast<double>(y1 - y) / h);
            ZoomPonto(static_cast<int>((x1 + x) / 2), static_cast<int>((y1 + y) / 2),
                      static_cast<float>(fator));
            OrigemX = static_cast<std::int32_t>(OrigemX + w / 2 - (x1 + x) / 2);
            OrigemY = static_cast<std::int32_t>(OrigemY + h / 2 - (y1 + y) / 2);
        }
        if (terminou) {
            c.Passo = 0;
            DefinirElastico(ElasticoDesligado, 0, 0);
        }
    }
    AtualizarTela();
}

void CGfx3D::EntradaPan(std::int32_t, float x, float y, const std::string& texto) {
    sComando& c = Comando;
    const auto recomecar = [this] {
        DefinirEstado(ecPan, 0, EntradaComando::Mouse, 5);
        DefinirCursor(1);
        Redesenhar();
    };
    if (texto == "ENTER") {
        c.Passo = 0;
        DefinirElastico(ElasticoDesligado, 0, 0);
        recomecar();
        return;
    }
    if (c.Passo == 0) {
        c.Reservado2 = 2;
        c.Passo = 1;
        c.RespostaX = x;
        c.RespostaY = y;
        DefinirElastico(ElasticoPolilinha, JanelaEsquerda + static_cast<int>(x),
                        JanelaTopo + static_cast<int>(y));
        return;
    }
    const int dx = static_cast<int>(x - c.RespostaX), dy = static_cast<int>(y - c.RespostaY);
    if (std::abs(dx) < 5 && std::abs(dy) < 5) {
        recomecar(); // too short to be a move
        return;
    }
    OrigemX = static_cast<std::int32_t>(OrigemX + (x - c.RespostaX));
    OrigemY = static_cast<std::int32_t>(OrigemY + (y - c.RespostaY));
    c.Passo = 0;
    DefinirElastico(ElasticoDesligado, 0, 0);
    AtualizarTela();
}

void CGfx3D::EntradaUCS(std::int32_t, float, float, float, const std::string& texto) {
    if (!texto.empty() && texto[0] == '_') return;
    if (texto == "ENTER") {
        DefinirEstado(ecCriarBarra, 0, EntradaComando::Mouse | EntradaComando::Teclado, 4);
        EscreverMensagem("Criar Barra - Ponto de Origem:");
        DefinirElastico(ElasticoDesligado, 0, 0);
        return;
    }
    Redesenhar();
}
