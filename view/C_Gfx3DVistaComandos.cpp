// View, layer and stored-view commands: the general commands of the interpreter that change
// what is seen rather than the structure, or which layer bars and axes belong to.
#include "C_Gfx3D.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

#include "C_Math.h"
#include "FilaEntrada.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr std::int32_t CursorNormal = 2;
constexpr std::int32_t CursorRetangulo = 4, CursorPoligono = 5, CursorCerca = 7;
constexpr std::uint8_t ElasticoDesligado = 0;
constexpr std::uint8_t ElasticoPonto3D = 4;

// Selection kinds of the prompts.
constexpr std::uint32_t BarrasEEixos = EntradaComando::Barras | EntradaComando::Eixos;      // 264
constexpr std::uint32_t UmaBarraOuEixo = EntradaComando::UmaBarra | EntradaComando::UmEixo; // 640
constexpr std::uint32_t TodosTiposBarra = 2047;

constexpr const char* NomeTodaEstrutura = "Toda Estrutura";

bool Igual(const std::string& texto, const char* nome) {
    return plat::IguaisSemCaixa(texto, nome);
}

bool Contem(const std::string& maiusculo, const char* nome) {
    return maiusculo.find(plat::MaiusculasAnsi(nome)) != std::string::npos;
}

// The number written from a fixed character position on; the default when there is none.
int NumeroDesde(const std::string& texto, std::size_t posicao, int padrao) {
    if (texto.size() <= posicao) return padrao;
    return TextoParaInteiro(std::string_view(texto).substr(posicao), padrao);
}

// A length in centimetres in the current length unit.
double Tolerancia(double centimetros) {
    return static_cast<double>(
        ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, UnidadeComprimentoAtual, centimetros));
}

void TodasBarrasVisiveis(CListaLinhas& barras, bool visivel) {
    for (CEntidade* e : barras)
        e->Visivel = visivel ? 1 : 0;
}

void DeselecionarBarras(CListaLinhas& barras) {
    for (CEntidade* e : barras)
        e->Selecionado = 0;
}

// A layer's visibility is kept in the project file: a command that changes it takes one undo
// step before the change (which marks the model modified), and one that changes nothing takes
// none. The change is tried first to tell, and undone for the snapshot.
void MudarVisibilidadeLayers(CGfx3D& v, const std::function<void()>& muda) {
    CListaLayer& layers = v.Modelo->Geometria.Layers;
    const auto marcas = [&layers] {
        std::vector<std::uint8_t> r;
        r.reserve(static_cast<std::size_t>(layers.Count()));
        for (const CEntidade* e : layers) r.push_back(e->Visivel ? 1 : 0);
        return r;
    };
    const std::vector<std::uint8_t> antes = marcas();
    muda();
    if (marcas() == antes) return;
    std::size_t i = 0;
    for (CEntidade* e : layers) e->Visivel = antes[i++];
    v.SalvarDesfazer();
    muda();
}

// Every layer whose name equals the name without regard to case gets the visibility; with
// `outros` the remaining layers get the opposite.
void VisibilidadeLayers(CListaLayer& layers, const std::string& nome, bool visivel, bool outros) {
    for (CEntidade* e : layers) {
        auto* l = static_cast<CLayer*>(e);
        if (plat::IguaisSemCaixa(l->Nome, nome))
            l->Visivel = visivel ? 1 : 0;
        else if (outros)
            l->Visivel = visivel ? 0 : 1;
    }
}

// The layer of the picked bar (deselected), else of the picked axis (deselected); null when
// nothing with a layer was picked.
CLayer* LayerEscolhido(CGeometria& g, bool& escolheu) {
    escolheu = false;
    for (CEntidade* e : g.Barras) {
        if (!e->Selecionado) continue;
        e->Selecionado = 0;
        escolheu = true;
        return static_cast<CLinha*>(e)->Layer;
    }
    for (CEntidade* e : g.Eixos) {
        if (!e->Selecionado) continue;
        e->Selecionado = 0;
        escolheu = true;
        return static_cast<CEixo*>(e)->GetLayer();
    }
    return nullptr;
}

void MatrizParaVista(const CGfx3D& v, CVista2& vista) {
    vista.Escala = v.MatrizVista.Escala();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            vista.Matriz[i][j] = v.MatrizVista(i, j);
    vista.Fator = v.Escala;
    vista.OrigemX = static_cast<float>(v.OrigemX);
    vista.OrigemY = static_cast<float>(v.OrigemY);
}

// A new stored view of the current transform, holding the shown bars.
std::unique_ptr<CVista2> NovaVista(const CGfx3D& v, const std::string& nome) {
    auto vista = std::make_unique<CVista2>();
    MatrizParaVista(v, *vista);
    vista->Nome = nome;
    for (CEntidade* e : v.Modelo->Geometria.Barras)
        if (CListaLinhas::BarraVisivel(*static_cast<CLinha*>(e))) vista->Barras.push_back(e->Id);
    return vista;
}

CVista2* VistaPorNome(const CListaVistas& vistas, const std::string& nome) {
    for (CEntidade* e : vistas)
        if (static_cast<CVista2*>(e)->Nome == nome) return static_cast<CVista2*>(e);
    return nullptr;
}

} // namespace

int CGfx3D::FinalizarPanMouse() {
    // The main window parks a running command before the pan and resumes it afterwards; at
    // idle there is nothing to resume, so the pan state is left here.
    const bool estacionado = ComandoSuspenso.Estado != 0;
    const int r = ComandoInterativo("PAN_MOUSE_DESATIVAR");
    if (!estacionado && !Comando.Suspenso) {
        DefinirElastico(ElasticoDesligado, 0, 0);
        DefinirEstado(0, 0, 0, 0);
        DefinirCursor(CursorNormal);
    }
    return r ? 1 : -1;
}

namespace {

// ---------------------------------------------------------------- Presets and selection mode

// The preset turns the view itself, so that the drawing and a click agree: the eye above the
// named corner, looking down at the isometric angle (each axis foreshortened alike), Z up.
int Isometrica(CGfx3D& v, const char* mensagem, std::uint8_t proj) {
    v.EscreverMensagem(mensagem);
    v.Exibir->Proj = proj;
    // Tilt: the angle whose cosine is 1/sqrt(3) measured from the vertical, less a quarter turn.
    const float inclinacao = -std::acos(1.0f / std::sqrt(3.0f));
    const float quarto = std::numbers::pi_v<float> / 4;
    float giro = quarto; // SW: the eye at -X, -Y
    if (proj == 4) giro = -quarto;          // SE: +X, -Y
    else if (proj == 5) giro = 3 * quarto;  // NW: -X, +Y
    else if (proj == 6) giro = -3 * quarto; // NE: +X, +Y
    v.MatrizVista.DefinirVista(1.0f, inclinacao, 0, giro);
    v.ZoomExtensao();
    v.Redesenhar();
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int ModoSelecaoSeguinte(CGfx3D& v) {
    v.Comando.Passo = 0;
    v.DefinirElastico(ElasticoDesligado, 0, 0);
    v.ModoSelecao = (v.ModoSelecao + 1) % 3;
    const char* painel = "Rect";
    if (v.ModoSelecao == 0) {
        v.EscreverMensagem("Seleção por retângulo");
        v.DefinirCursor(CursorRetangulo);
    } else if (v.ModoSelecao == 1) {
        v.NumVertices = 0;
        v.EscreverMensagem("Seleção por polígono");
        painel = "Polig";
        v.DefinirCursor(CursorPoligono);
    } else {
        v.NumVertices = 0;
        v.EscreverMensagem("Seleção por fence");
        painel = "Fence";
        v.DefinirCursor(CursorCerca);
    }
    // The status bar's third panel.
    if (v.JanelaPrincipal) v.JanelaPrincipal->DefinirPainelStatus(2, painel);
    v.ExibirBuffer();
    return 1;
}

// ---------------------------------------------------------------- Layers

int DefinirLayer(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    CGeometria& g = v.Modelo->Geometria;
    g.Layers.Renumerar();
    const int n = NumeroDesde(texto, 11, 0);
    g.Layers.SetLayerAtual(n);
    while (!v.SelecionarEntidades("Selecione as barras para adicionar a este layer", BarrasEEixos,
                                  TodosTiposBarra)) {
        // One answer, one undo step: bars and axes go to the layer together. An answer that
        // moves nothing (the same selection again, or a layer that is not there) takes none.
        const CLayer* layer = g.Layers.Layer(n);
        bool muda = false;
        for (const CEntidade* e : g.Barras)
            muda = muda || (e->Selecionado && static_cast<const CLinha*>(e)->Layer != layer);
        for (const CEntidade* e : g.Eixos)
            muda = muda || (e->Selecionado && static_cast<const CEixo*>(e)->Layer != layer);
        const bool barras = g.Barras.ContarSelecionadas() > 0, eixos = g.Eixos.ContarSelecionados() > 0;
        if (layer && muda) v.SalvarDesfazer();
        if (barras) g.Barras.DefinirLayerSelecionadas(n);
        if (eixos) g.Eixos.DefinirLayerSelecionados(n);
        v.Redesenhar();
    }
    return 1;
}

int IsolarLayer(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Selecione 1 barra para isolar layer", UmaBarraOuEixo, TodosTiposBarra))
        return 1;
    CGeometria& g = v.Modelo->Geometria;
    bool escolheu = false;
    CLayer* layer = LayerEscolhido(g, escolheu);
    if (!escolheu) return 1;
    if (layer) MudarVisibilidadeLayers(v, [&] { VisibilidadeLayers(g.Layers, layer->Nome, true, true); });
    v.Redesenhar();
    v.ModeloAlterado(0);
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int CongelarLayer(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    CGeometria& g = v.Modelo->Geometria;
    while (!v.SelecionarEntidades("Selecione 1 barra para congelar layer", UmaBarraOuEixo, TodosTiposBarra)) {
        bool escolheu = false;
        CLayer* layer = LayerEscolhido(g, escolheu);
        if (!escolheu) break;
        if (layer) MudarVisibilidadeLayers(v, [&] { VisibilidadeLayers(g.Layers, layer->Nome, false, false); });
        v.ModeloAlterado(0);
        v.Redesenhar();
        v.DefinirEstado(0, 0, 0, 0);
    }
    return 1;
}

int DescongelarLayers(CGfx3D& v) {
    MudarVisibilidadeLayers(v, [&v] {
        for (CEntidade* e : v.Modelo->Geometria.Layers)
            e->Visivel = 1;
    });
    v.ModeloAlterado(0);
    v.Redesenhar();
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int JanelaLayer(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    v.EscreverMensagem("Edição dos Layers");
    CGeometria& g = v.Modelo->Geometria;
    g.Barras.RemoverNosSoltos();
    if (v.OnEditarLayers) {
        v.SalvarDesfazer();
        if (v.OnEditarLayers(g.Layers, v)) v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    }
    v.ModeloAlterado(0);
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

// ---------------------------------------------------------------- Hide and show

int Esconder(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Selecione barras ou eixos para ocultar:", BarrasEEixos, TodosTiposBarra))
        return 1;
    CGeometria& g = v.Modelo->Geometria;
    if (g.Barras.ContarSelecionadas() > 0 || g.Eixos.ContarSelecionados() > 0) {
        v.SalvarDesfazer();
        g.Barras.OcultarSelecionadas();
        g.Eixos.OcultarSelecionados();
    }
    v.HabilitarShowLines();
    v.FinalizarComando();
    return 1;
}

int MostrarTudo(CGfx3D& v) {
    v.SalvarDesfazer();
    TodasBarrasVisiveis(v.Modelo->Geometria.Barras, true);
    for (CEntidade* e : v.Modelo->Geometria.Eixos)
        e->Visivel = 1;
    v.HabilitarShowLines();
    v.AtualizarTela();
    return 1;
}

CPonto* PrimeiroNoSelecionado(CGeometria& g) {
    for (CEntidade* e : g.Nos)
        if (e->Selecionado) return static_cast<CPonto*>(e);
    return nullptr;
}

void DeselecionarNos(CGeometria& g) {
    for (CEntidade* e : g.Nos)
        e->Selecionado = 0;
}

float Coordenada(const CPonto& p, int eixo) {
    return eixo == 0 ? p.X : eixo == 1 ? p.Y : p.Z;
}

int Cortar(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    CGeometria& g = v.Modelo->Geometria;
    DeselecionarNos(g);
    if (v.SelecionarEntidades(
            "Selecione um ponto de referência para o plano de corte: ", EntradaComando::UmNo, 0))
        return 1;
    // An answer without a node (ENTER) leaves no plane to cut by: the command ends unchanged.
    CPonto* ref = PrimeiroNoSelecionado(g);
    if (!ref) {
        v.FinalizarComando();
        return 1;
    }
    const float rx = ref->X, ry = ref->Y, rz = ref->Z;
    if (v.PedirOpcao("Selecione o eixo normal ao plano de corte (<X>/Y/Z):", "*X Y Z", nullptr)) return 1;
    const int eixo = v.Comando.RespostaInteira;
    DeselecionarNos(g);
    v.DefinirElastico3D(ElasticoPonto3D, rx, ry, rz);
    if (v.SelecionarEntidades("Selecione um ponto na porção que ficará visível: ", EntradaComando::UmNo, 0))
        return 1;
    CPonto* lado = PrimeiroNoSelecionado(g);
    if (!lado || eixo < 0 || eixo > 2) {
        v.FinalizarComando();
        return 1;
    }
    const float r = eixo == 0 ? rx : eixo == 1 ? ry : rz;
    const bool acima = Coordenada(*lado, eixo) - r > 0;
    for (CEntidade* e : g.Barras) {
        auto* b = static_cast<CLinha*>(e);
        const bool algumAcima = (b->NoInicial && Coordenada(*b->NoInicial, eixo) > r) ||
                                (b->NoFinal && Coordenada(*b->NoFinal, eixo) > r);
        b->Visivel = (acima ? algumAcima : !algumAcima) ? 1 : 0;
    }
    v.HabilitarShowLines();
    v.FinalizarComando();
    v.AtualizarTela();
    return 1;
}

// ---------------------------------------------------------------- Planes of two bars

enum class Plano { Alinhar, Selecionar, Verificar, NovoLayer };

int AlinharVista(CGfx3D& v, S_Plano plano);

int PlanoDeDuasBarras(CGfx3D& v, const std::string& texto, Plano tipo) {
    v.UltimoComando = texto;
    const bool alinhar = tipo == Plano::Alinhar;
    const double tolerancia = Tolerancia(tipo == Plano::Verificar   ? 3.0
                                         : tipo == Plano::NovoLayer ? 5.0
                                                                    : 1.0);
    CGeometria& g = v.Modelo->Geometria;
    CListaLinhas& barras = g.Barras;
    for (;;) {
        if (v.SelecionarEntidades(alinhar ? "Selecione 2 barras para formar um plano de referência:"
                                          : "Selecione 2 barras para formar um plano de referência",
                                  EntradaComando::Barras, 0))
            return 1;
        barras.PrepararEdicao();
        if (barras.ContarSelecionadas() == 2) break;
        v.EscreverMensagem("Selecione apenas 2 barras!");
    }
    CLinha* b[2] = {};
    int achadas = 0;
    for (CEntidade* e : barras)
        if (e->Selecionado && achadas < 2) b[achadas++] = static_cast<CLinha*>(e);
    if (achadas < 2 || !b[0]->NoInicial || !b[0]->NoFinal || !b[1]->NoInicial || !b[1]->NoFinal) {
        v.EscreverMensagem(alinhar ? "As barras selecionadas não foram encontradas."
                                   : "Barras selecionadas não foram encontradas.");
        v.FinalizarComando();
        return 1;
    }
    const CPonto &a1 = *b[0]->NoInicial, &a2 = *b[0]->NoFinal, &c1 = *b[1]->NoInicial, &c2 = *b[1]->NoFinal;
    if (tipo == Plano::Verificar) {
        auto ponto = IntersecaoSegmentos3D(a1.X, a1.Y, a1.Z, a2.X, a2.Y, a2.Z, c1.X, c1.Y, c1.Z, c2.X, c2.Y,
                                           c2.Z, true);
        if (!ponto)
            ponto = IntersecaoSegmentos3D(a1.X, a1.Y, a1.Z, a2.X, a2.Y, a2.Z, a1.X, a1.Y, a1.Z, c2.X, c2.Y,
                                          c2.Z, true);
        if (!ponto) {
            v.RecusarComando("As barras selecionadas devem ser coplanares.");
            v.FinalizarComando();
            return 1;
        }
    }
    const std::optional<S_Plano> plano =
        PlanoPor4Pontos(tolerancia, a1.X, a1.Y, a1.Z, a2.X, a2.Y, a2.Z, c1.X, c1.Y, c1.Z, c2.X, c2.Y, c2.Z);
    if (!plano) {
        v.RecusarComando(alinhar ? "Seleção incorreta. As barras devem ser coplanares."
                                   : "Seleção incorreta, as barras devem ser coplanares.");
        v.FinalizarComando();
        return 1;
    }
    switch (tipo) {
    case Plano::Selecionar:
        b[0]->Selecionado = b[1]->Selecionado = 0;
        barras.SelecionarPorPlano(*plano, tolerancia);
        v.Redesenhar();
        v.DefinirEstado(0, 0, 0, 0);
        return 1;
    case Plano::Verificar:
        v.FinalizarComando();
        return 1;
    case Plano::Alinhar:
        b[0]->Selecionado = b[1]->Selecionado = 0;
        barras.SelecionarPorPlano(*plano, tolerancia);
        return AlinharVista(v, *plano);
    case Plano::NovoLayer:
        break;
    }
    // A new layer for the bars of the plane.
    std::string nome;
    for (;;) {
        const plat::ResultadoTexto r =
            plat::Ui().PedirTexto("Novo Layer", "Digite o nome para o novo Layer", "");
        if (!r.ok) {
            v.FinalizarComando();
            return 1;
        }
        if (r.texto.empty()) continue;
        bool existe = false;
        for (CEntidade* e : g.Layers)
            existe = existe || plat::IguaisSemCaixa(static_cast<CLayer*>(e)->Nome, r.texto);
        if (existe) {
            v.EscreverMensagem("Já existe algum layer com esse nome.");
            continue;
        }
        // What the layer editor and the plug-ins' requests refuse too (a name too long to keep).
        if (const std::string recusa = g.Layers.RecusaNome(nullptr, r.texto); !recusa.empty()) {
            v.EscreverMensagem(recusa);
            continue;
        }
        nome = r.texto;
        break;
    }
    v.SalvarDesfazer();
    v.ModeloAlterado(0);
    CLayer* layer = g.Layers.Adicionar(nome);
    layer->Protegido = true;
    DeselecionarBarras(barras);
    barras.SelecionarPorPlano(*plano, tolerancia);
    for (CEntidade* e : barras)
        if (e->Selecionado) static_cast<CLinha*>(e)->Layer = layer;
    DeselecionarBarras(barras);
    v.FinalizarComando();
    return 1;
}

// The view turned so that the plane faces the viewer; the bars of the plane stay selected.
int AlinharVista(CGfx3D& v, S_Plano plano) {
    CalcularNormalPlano(plano);
    float n[3] = {static_cast<float>(plano.Normal[0]), static_cast<float>(plano.Normal[1]),
                  static_cast<float>(plano.Normal[2])};
    double cx = 0, cy = 0, cz = 0;
    v.CentroBarrasSelecionadas(cx, cy, cz);
    float mn[3], mx[3];
    v.MinimoCoordenadas(mn[0], mn[1], mn[2]);
    v.MaximoCoordenadas(mx[0], mx[1], mx[2]);
    const double m[3] = {(mn[0] + mx[0]) / 2.0, (mn[1] + mx[1]) / 2.0, (mn[2] + mx[2]) / 2.0};
    const double c[3] = {cx, cy, cz};
    double menos = 0, mais = 0;
    for (int i = 0; i < 3; ++i) {
        menos += (c[i] - n[i] - m[i]) * (c[i] - n[i] - m[i]);
        mais += (c[i] + n[i] - m[i]) * (c[i] + n[i] - m[i]);
    }
    // The normal points towards the model's centre: turn it outwards.
    if (std::sqrt(menos) > std::sqrt(mais))
        for (float& x : n)
            x = -x;
    for (float& x : n)
        if (std::fabs(x) < 0.1f) x = 0;
    const float a = static_cast<float>(AnguloEntreVetores3D(n[0], n[1], n[2], 0, 0, 1));
    const float z[3] = {0, 0, 1};
    float k[3];
    ProdutoVetorial(n, z, k);
    NormalizarVetor(k);

    CMath& mv = v.MatrizVista;
    mv.DefinirVista(1, 0, 0, 0);
    constexpr float pi = std::numbers::pi_v<float>;
    const float tx = static_cast<float>(cx), ty = static_cast<float>(cy), tz = static_cast<float>(cz);
    if (std::fabs(k[0] + k[1] + k[2]) == 1.0f) {
        if (k[0] != 0) {
            mv.Transladar(-tx, -ty, -tz);
            mv.AlinharComVetor(k);
            mv.RotacionarZ(-a);
            mv.DesalinharDeVetor(k);
            if (n[1] > 0) mv.RotacionarZ(pi);
            mv.Transladar(tx, ty, tz);
        }
        if (k[1] != 0) {
            mv.Transladar(-tx, -ty, -tz);
            mv.RotacionarZ(a);
            mv.RotacionarX(a);
            if (n[0] < 0) mv.RotacionarY(pi);
            if (n[2] != 0) {
                mv.DefinirVista(1, 0, 0, 0);
                mv.AlinharComVetor(k);
                mv.RotacionarZ(a);
                mv.DesalinharDeVetor(k);
                if (n[2] < 0) {
                    mv.RotacionarY(pi);
                } else if (n[0] > 0) {
                    mv.RotacionarX(pi / 2);
                    mv.RotacionarY(pi / 2);
                } else {
                    mv.RotacionarZ(-pi / 2);
                }
            }
            mv.Transladar(tx, ty, tz);
        }
        if (k[2] != 0) {
            mv.Transladar(-tx, -ty, -tz);
            mv.AlinharComVetor(k);
            mv.RotacionarZ(a);
            mv.DesalinharDeVetor(k);
            mv.Transladar(tx, ty, tz);
        }
    }
    v.ZoomExtensao();
    v.Redesenhar();
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

// ---------------------------------------------------------------- Stored views

int AdicionarPrimeiraVista(CGfx3D& v) {
    CGeometria& g = v.Modelo->Geometria;
    // Answered 1 either way: the main window sends it after every project open.
    if (VistaPorNome(g.Vistas, NomeTodaEstrutura)) return 1;
    auto vista = std::make_unique<CVista2>();
    MatrizParaVista(v, *vista);
    vista->Nome = NomeTodaEstrutura;
    // Hidden bars are shown again; a bar that only its frozen layer hides keeps its own flag,
    // or it would stay hidden once the layer is thawed.
    for (CEntidade* e : g.Barras)
        if (!CListaLinhas::BarraVisivel(*static_cast<CLinha*>(e)) && !e->Visivel) e->Visivel = 1;
    for (CEntidade* e : g.Barras)
        vista->Barras.push_back(e->Id);
    g.Vistas.Insert(0, vista.release());
    return 1;
}

int AdicionarVista(CGfx3D& v) {
    CGeometria& g = v.Modelo->Geometria;
    const plat::ResultadoTexto r = plat::Ui().PedirTexto("Criar Vista", "Vista", "Nome");
    if (r.ok) {
        if (VistaPorNome(g.Vistas, r.texto)) {
            plat::Ui().CaixaMensagem("Nome já existente. Abortando", "");
            return 1;
        }
        if (const std::string recusa = CListaVistas::RecusaNome(r.texto); !recusa.empty()) {
            v.RecusarComando(recusa);
            return 1;
        }
        // The stored views are the project's: a new one is a change to save and to undo.
        v.SalvarDesfazer();
        g.Vistas.Add(NovaVista(v, r.texto).release());
    }
    v.DefinirEstado(0, 0, 0, 0);
    v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    return 1;
}

int SobrescreverVista(CGfx3D& v, const std::string& texto) {
    CListaVistas& vistas = v.Modelo->Geometria.Vistas;
    const int n = NumeroDesde(texto, 18, 1);
    // A number outside the list names no view: nothing is replaced.
    if (n < 0 || n >= vistas.Count()) return 1;
    v.SalvarDesfazer();
    auto nova = NovaVista(v, vistas.Vista(n)->Nome);
    vistas.Insert(n, nova.release());
    vistas.Liberar(n + 1);
    v.EscreverMensagem("Vista Sobrescrita");
    return 1;
}

int RemoverVista(CGfx3D& v, const std::string& texto) {
    CListaVistas& vistas = v.Modelo->Geometria.Vistas;
    const int n = NumeroDesde(texto, 13, 1);
    // A number outside the list names no view: nothing is removed.
    if (n >= 0 && n < vistas.Count()) {
        v.SalvarDesfazer();
        vistas.Liberar(n);
        v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    }
    v.DefinirEstado(0, 0, 0, 0);
    return 1;
}

int CarregarVista(CGfx3D& v, const std::string& texto) {
    CGeometria& g = v.Modelo->Geometria;
    const int n = NumeroDesde(texto, 14, 0);
    if (n < 0 || n >= g.Vistas.Count()) return 0;
    CVista2* vista = g.Vistas.Vista(n);
    if (vista->Nome == NomeTodaEstrutura || vista->Barras.empty()) {
        const bool toda = vista->Nome == NomeTodaEstrutura;
        TodasBarrasVisiveis(g.Barras, true);
        if (toda) v.ExecutarComando("ZEN", plat::OrigemInterna);
        v.ExecutarComando("VISTA_3D", plat::OrigemInterna);
        v.HabilitarShowLines();
        v.ProjetarModelo();
        v.Redesenhar();
        return toda ? 1 : 10;
    }
    TodasBarrasVisiveis(g.Barras, false);
    for (std::int32_t id : vista->Barras)
        if (CLinha* b = g.Barras.BuscarPorId(id)) b->Visivel = 1;
    // The stored block carries its scale: bring it to the current scale, then let the matrix
    // take the stored one, so both agree.
    CMath& m = v.MatrizVista;
    const float atual = m.Escala();
    const float fator = vista->Escala != 0 ? atual / vista->Escala : 1.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m(i, j) = vista->Matriz[i][j] * fator;
    if (vista->Escala != 0 && atual != 0) m.DefinirEscala(vista->Escala);
    v.Escala = vista->Fator;
    v.OrigemX = static_cast<std::int32_t>(vista->OrigemX);
    v.OrigemY = static_cast<std::int32_t>(vista->OrigemY);
    v.ProjetarModelo();
    v.Redesenhar();
    v.DefinirEstado(0, 0, 0, 0);
    v.HabilitarShowLines();
    return 1;
}

} // namespace

int CGfx3D::ComandoVistaLayer(const std::string& texto) {
    const std::string m = plat::MaiusculasAnsi(texto);
    // In the order of the dispatcher's rows.
    if (Contem(m, "_SET_LAYER")) return DefinirLayer(*this, texto);
    if (Igual(texto, "ALINHAR_")) return PlanoDeDuasBarras(*this, texto, Plano::Alinhar);
    if (Igual(texto, "ADICIONAPRIMEIRAVISTA")) return AdicionarPrimeiraVista(*this);
    if (Igual(texto, "ADICIONAVISTA")) return AdicionarVista(*this);
    if (Contem(m, "SOBRESCREVERVISTA_")) return SobrescreverVista(*this, texto);
    if (Contem(m, "REMOVERVISTA_")) return RemoverVista(*this, texto);
    if (Contem(m, "CARREGARVISTA")) return CarregarVista(*this, texto);
    if (Igual(texto, "SEL_PLANO")) return PlanoDeDuasBarras(*this, texto, Plano::Selecionar);
    if (Igual(texto, "IsolaLayer")) return IsolarLayer(*this, texto);
    if (Igual(texto, "CongelaLayer")) return CongelarLayer(*this, texto);
    if (Igual(texto, "DescongelarTodosLayer")) return DescongelarLayers(*this);
    if (Igual(texto, "AliPla")) return PlanoDeDuasBarras(*this, texto, Plano::Verificar);
    if (Igual(texto, "NLY")) return PlanoDeDuasBarras(*this, texto, Plano::NovoLayer);
    if (Igual(texto, "_F9")) return ModoSelecaoSeguinte(*this);
    if (Igual(texto, "REDRAW")) {
        Redesenhar();
        return 1;
    }
    if (Igual(texto, "ISO_SW")) return Isometrica(*this, "Perspectiva Isométrica SW", 3);
    if (Igual(texto, "ISO_SE")) return Isometrica(*this, "Isométrica Sudeste (SE)", 4);
    if (Igual(texto, "ISO_NE")) return Isometrica(*this, "Isométrica Nordeste (NE)", 6);
    if (Igual(texto, "ISO_NW")) return Isometrica(*this, "Isométrica Noroeste (NW)", 5);
    if (Igual(texto, "visivel")) {
        TodasBarrasVisiveis(Modelo->Geometria.Barras, true);
        return 1;
    }
    if (Igual(texto, "ESCONDER")) return Esconder(*this, texto);
    if (Igual(texto, "CORTAR")) return Cortar(*this, texto);
    if (Igual(texto, "SHOWLINES")) return MostrarTudo(*this);
    if (Igual(texto, "Janela_LAYER")) return JanelaLayer(*this, texto);
    return -1;
}
