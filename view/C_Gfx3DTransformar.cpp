// The geometry page's commands that move, copy, rotate, scale, mirror and array the
// selection. Each asks through the blocking prompts and hands the geometry to the list
// operations; the undo snapshot is taken only once every answer is in, so an interrupted
// command changes nothing.
#include "C_Gfx3D.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Bar kinds of the pickers (bit 1 << type).
constexpr std::uint32_t TodasAsBarras = 2047;
constexpr std::uint32_t BarrasExcetoPiso = 1791;         // floor bars (type 8) cannot be picked
constexpr std::uint32_t BarrasSemPisoNemDiafragma = 767; // nor rigid-diaphragm bars (type 9)

constexpr std::uint32_t SelecaoBarras = EntradaComando::Barras;
constexpr std::uint32_t SelecaoNos = EntradaComando::Nos;

constexpr double GrausParaRadianos = std::numbers::pi / 180.0;

// More copies than this are a typing slip, and would take the program for ever.
constexpr long long MaximoCopiasArray = 10000;

// The nodes at an end of a selected bar, gathered once per command: the checks ask about
// every node of the model, and a pass over the bars for each would grow with their product.
class NosDeBarrasSelecionadas {
public:
    explicit NosDeBarrasSelecionadas(const CListaLinhas& barras) {
        for (CEntidade* e : barras) {
            const auto* b = static_cast<const CLinha*>(e);
            if (!b->Selecionado) continue;
            for (const CPonto* no : {b->NoInicial, b->NoFinal})
                if (no) nos_.insert(no);
        }
    }
    bool operator()(const CPonto& no) const { return nos_.contains(&no); }

private:
    std::unordered_set<const CPonto*> nos_;
};

} // namespace

bool CGfx3D::ImagemCabe(ImagemSelecao imagem) {
    switch (imagem) {
    case ImagemSelecao::Cabe:
        return true;
    case ImagemSelecao::ForaDoAlcance:
        RecusarComando("Coordenadas fora do alcance do modelo: nada foi alterado.");
        return false;
    case ImagemSelecao::SemComprimento:
        RecusarComando("As barras ficariam sem comprimento na precisão do modelo: nada foi alterado.");
        return false;
    case ImagemSelecao::NosJuntos:
        RecusarComando("Nós distintos ficariam num só na precisão do modelo: nada foi alterado.");
        return false;
    }
    return false;
}

bool CGfx3D::ResultadoCabe(const std::function<bool(const CPonto&)>& move,
                           const STransformacao& transformacao, bool copias, bool rigido) {
    // Where each node lands once stored: a coordinate is a float, so a huge move can overflow
    // it or round both ends of a bar onto one point.
    std::unordered_map<const CPonto*, std::array<float, 3>> novos;
    for (CEntidade* e : Modelo->Geometria.Nos) {
        const auto* no = static_cast<const CPonto*>(e);
        if (!move(*no)) continue;
        const std::array<float, 3> f = transformacao.Imagem(no->X, no->Y, no->Z);
        for (const float c : f)
            if (!std::isfinite(c)) return ImagemCabe(ImagemSelecao::ForaDoAlcance);
        novos.emplace(no, f);
    }
    const auto posicao = [&novos](const CPonto* no) {
        const auto achado = novos.find(no);
        return achado != novos.end() ? achado->second : std::array<float, 3>{no->X, no->Y, no->Z};
    };
    for (CEntidade* e : Modelo->Geometria.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        if (!b->NoInicial || !b->NoFinal) continue;
        if (copias ? !b->Selecionado : !(novos.count(b->NoInicial) || novos.count(b->NoFinal))) continue;
        const std::array<float, 3> p = posicao(b->NoInicial), q = posicao(b->NoFinal);
        const double de[6] = {b->NoInicial->X, b->NoInicial->Y, b->NoInicial->Z,
                              b->NoFinal->X,   b->NoFinal->Y,   b->NoFinal->Z};
        const double para[6] = {p[0], p[1], p[2], q[0], q[1], q[2]};
        if (!ImagemCabe(CListaLinhas::ImagemBarra(de, para))) return false;
    }
    if (!rigido) return true;
    // A rigid motion keeps its nodes apart; one that rounds two onto one point would fold the
    // selection and lay its bars over each other. Meeting nodes at the destination is fine.
    std::vector<CListaPontos::Coordenadas> de, para;
    de.reserve(novos.size());
    para.reserve(novos.size());
    for (const auto& [no, imagem] : novos) {
        de.push_back({no->X, no->Y, no->Z});
        para.push_back(imagem);
    }
    if (CListaPontos::JuntaPontosDistintos(de, para, ToleranciaNos))
        return ImagemCabe(ImagemSelecao::NosJuntos);
    return true;
}

int CGfx3D::ComandoMover(bool nos) {
    UltimoComando = nos ? "STRETCH" : "MOVE";
    if (nos ? SelecionarEntidades("Selecione nós para mover", SelecaoNos, TodasAsBarras)
            : SelecionarEntidades("Selecione barras para mover", SelecaoBarras, BarrasExcetoPiso))
        return 1;
    float base[3] = {};
    if (PedirPonto("Ponto Base:", base)) return 1;
    DefinirElastico3D(4, base[0], base[1], base[2]);
    float fim[3] = {};
    if (PedirPonto("Ponto Final:", fim)) return 1;
    DefinirElastico(0, 0, 0);

    const float dx = fim[0] - base[0], dy = fim[1] - base[1], dz = fim[2] - base[2];
    CGeometria& g = Modelo->Geometria;
    std::optional<NosDeBarrasSelecionadas> dasBarras;
    if (!nos) dasBarras.emplace(g.Barras);
    const auto move = [&dasBarras](const CPonto& no) {
        return dasBarras ? (*dasBarras)(no) : no.Selecionado;
    };
    const STransformacao destino = STransformacao::Translacao(dx, dy, dz);
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz) ||
        !ResultadoCabe(move, destino, !nos, true)) {
        if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz)) ImagemCabe(ImagemSelecao::ForaDoAlcance);
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    if (nos)
        g.Nos.TransformarSelecionados(destino);
    else
        g.Barras.MoverSelecionadas(false, dx, dy, dz);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoCopiar() {
    UltimoComando = "DUP";
    if (SelecionarEntidades("Selecione barras para copiar", SelecaoBarras, BarrasExcetoPiso)) return 1;
    float base[3] = {};
    if (PedirPonto("Ponto Base:", base)) return 1;
    // Every answer copies the same selection again; the copies come out unselected, so the
    // originals stay the ones copied.
    for (;;) {
        DefinirElastico3D(4, base[0], base[1], base[2]);
        float fim[3] = {};
        if (PedirPonto("Ponto Final:", fim)) {
            DefinirElastico(0, 0, 0);
            return 1;
        }
        const double dx = double(fim[0]) - base[0], dy = double(fim[1]) - base[1],
                     dz = double(fim[2]) - base[2];
        // A copy that would not fit is refused and the next final point asked. Each answer
        // gathers the nodes anew: a copy that lands on a selected bar deselects it.
        const NosDeBarrasSelecionadas selecionados(Modelo->Geometria.Barras);
        if (!ResultadoCabe(std::cref(selecionados), STransformacao::Translacao(dx, dy, dz), true, true))
            continue;
        SalvarDesfazer();
        Modelo->CopiarSelecao(dx, dy, dz);
        ModeloAlterado(1); // shows the copy
    }
}

int CGfx3D::ComandoRotacionar(bool tresD) {
    UltimoComando = tresD ? "ROTATE3D" : "ROTATE";
    if (SelecionarEntidades("Selecione barras para rotacionar", SelecaoBarras, BarrasSemPisoNemDiafragma))
        return 1;
    constexpr const char* PerguntaEixo = "Rotar em torno de X/Y/Z/2 Pontos (X/<Y>/Z/2):";
    int eixo; // 1 x, 2 y, 3 z, 4 two points
    if (tresD) {
        if (PedirOpcao(PerguntaEixo, "L X Y Z *2", nullptr)) return 1;
        if (Comando.RespostaInteira == 0) {
            EscreverMensagem("Recurso não implementado");
            return 1;
        }
        eixo = Comando.RespostaInteira;
    } else {
        if (PedirOpcao(PerguntaEixo, "X *Y Z 2", nullptr)) return 1;
        eixo = Comando.RespostaInteira + 1;
    }

    CListaLinhas::Ponto3 base{}, direcao{};
    if (PedirPonto("Ponto Base:", base.data())) return 1;
    if (eixo == 4) {
        float x = base[0], y = base[1], z = base[2];
        Projetar(x, y, z);
        DefinirElastico(1, JanelaEsquerda + static_cast<int>(x), JanelaTopo + static_cast<int>(y));
        float fim[3] = {};
        const int interrompido = PedirPonto("Ponto Final:", fim);
        DefinirElastico(0, 0, 0);
        if (interrompido) return 1;
        direcao = {fim[0] - base[0], fim[1] - base[1], fim[2] - base[2]};
    }
    float graus = 0;
    if (PedirReal("Ângulo de rotação:", graus)) return 1;
    // The spatial rotation gathers its answers and applies nothing: the two-point axis of
    // "ROTATE" already turns about any axis.
    if (tresD) {
        FinalizarComando();
        return 1;
    }
    std::string escolha;
    if (PedirOpcao("Copiar ou Mover (C/<M>):", "C *M", &escolha)) return 1;
    const bool copiar = Comando.RespostaInteira == 0;
    if (!ImagemCabe(Modelo->Geometria.Barras.ImagemRotacao(base, direcao, graus * GrausParaRadianos, eixo))) {
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    Modelo->Geometria.Barras.Rotacionar(copiar, base, direcao, graus * GrausParaRadianos, eixo);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoEscalar() {
    UltimoComando = "SCALE";
    if (SelecionarEntidades("Selecione barras para escalar", SelecaoBarras, BarrasSemPisoNemDiafragma))
        return 1;
    CListaLinhas::Ponto3 base{};
    if (PedirPonto("Ponto Base:", base.data())) return 1;
    float fator = 0;
    if (PedirReal("Fator de escala:", fator)) return 1;
    // Every scaled bar must keep a length: a factor of 0 would leave bars on a single node.
    for (CEntidade* e : Modelo->Geometria.Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        if (!b->Selecionado || !b->NoInicial || !b->NoFinal) continue;
        if (!(double(b->Comprimento()) * std::fabs(double(fator)) > ToleranciaNos)) {
            RecusarComando("Fator de escala inválido: as barras ficariam sem comprimento");
            FinalizarComando();
            return 1;
        }
    }
    const NosDeBarrasSelecionadas selecionados(Modelo->Geometria.Barras);
    if (!ResultadoCabe(std::cref(selecionados), STransformacao::Escala(base.data(), fator), true, false)) {
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    Modelo->Geometria.Barras.Escalar(false, base, fator);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoEspelhar(bool tresD) {
    UltimoComando = tresD ? "MIRROR3D" : "MIRROR";
    if (SelecionarEntidades("Selecione barras para espelhar", SelecaoBarras,
                            tresD ? BarrasSemPisoNemDiafragma : BarrasExcetoPiso))
        return 1;
    CListaLinhas::Ponto3 p1{}, p2{}, p3{};
    int plano = 0;
    if (tresD) {
        if (PedirOpcao("Plano: Z(Eixo)/XY/YZ/ZX/3pontos (Z/XY/YZ/ZX/<3>):", "Z XY YZ ZX *3", nullptr))
            return 1;
        plano = Comando.RespostaInteira + 1;
        if (plano == 1) {
            if (PedirPonto("Ponto no plano:", p1.data())) return 1;
            if (PedirPonto("Ponto no eixo Z (normal do plano):", p2.data())) return 1;
        } else if (plano == 5) {
            if (PedirPonto("Primeiro ponto:", p1.data())) return 1;
            if (PedirPonto("Segundo ponto:", p2.data())) return 1;
            if (PedirPonto("Terceiro ponto:", p3.data())) return 1;
        }
    } else {
        if (PedirPonto("Primeiro ponto da linha do espelho:", p1.data())) return 1;
        if (PedirPonto("Segundo ponto:", p2.data())) return 1;
    }
    if (PedirOpcao("Deseja apagar as barras originais (S/<N>):", "S *N", nullptr)) return 1;
    const bool apagar = Comando.RespostaInteira == 0;
    CListaLinhas& barras = Modelo->Geometria.Barras;
    if (!ImagemCabe(tresD ? barras.ImagemEspelho3D(plano, p1, p2, p3)
                          : barras.ImagemEspelho2D(p1[0], p1[1], p2[0], p2[1]))) {
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    if (tresD)
        barras.Espelhar3D(plano, p1, p2, p3, apagar);
    else
        barras.Espelhar2D(p1[0], p1[1], p2[0], p2[1], apagar);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoArray() {
    UltimoComando = "ARRAY";
    if (SelecionarEntidades("Selecione barras para cópia em lote", SelecaoBarras, BarrasExcetoPiso)) return 1;
    S_ParametrosArray p;
    if (PedirOpcao("Plano referência(<XZ>/XY/YZ):", "*XZ XY YZ", nullptr)) return 1;
    p.Plano = Comando.RespostaInteira;
    if (PedirOpcao("Array Retangular ou Polar (<R>/P):", "*R P", nullptr)) return 1;
    if (Comando.RespostaInteira == 0) {
        p.Tipo = 1;
        if (PedirInteiro("Número de linhas:", p.Linhas)) return 1;
        if (PedirInteiro("Número de colunas:", p.Colunas)) return 1;
        if (PedirReal("Distância entre as linhas:", p.DistanciaLinhas)) return 1;
        if (PedirReal("Distância entre as colunas:", p.DistanciaColunas)) return 1;
    } else {
        // The array operation takes its angles in degrees.
        p.Tipo = 2;
        p.Linhas = 0;
        p.RotacionarCopias = 1;
        float centro[3] = {};
        if (PedirPonto("Ponto central do Array:", centro)) return 1;
        p.CentroX = centro[0];
        p.CentroY = centro[1];
        p.CentroZ = centro[2];
        if (PedirInteiro("Número de itens:", p.Colunas)) return 1;
        if (PedirReal("Ângulo para preencher:", p.AnguloPreencher)) return 1;
        if (p.Colunas == 0 || p.AnguloPreencher == 0) {
            if (PedirReal("Ângulo entre ítens:", p.AnguloEntreItens)) return 1;
        }
    }
    if (CListaLinhas::CopiasArray(p) > MaximoCopiasArray) {
        RecusarComando("O array faria mais de " + std::to_string(MaximoCopiasArray) +
                         " cópias: nada foi feito");
        FinalizarComando();
        return 1;
    }
    if (!ImagemCabe(Modelo->Geometria.Barras.ImagemArray(p))) {
        FinalizarComando();
        return 1;
    }
    SalvarDesfazer();
    Modelo->Geometria.Barras.Array(p);
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoInverter() {
    UltimoComando = "INVERT";
    if (SelecionarEntidades("Selecione as barras para inverter", SelecaoBarras, BarrasSemPisoNemDiafragma))
        return 1;
    SalvarDesfazer();
    std::unordered_set<const CLinha*> invertidas;
    for (CEntidade* e : Modelo->Geometria.Barras) {
        if (!e->Selecionado) continue;
        auto* barra = static_cast<CLinha*>(e);
        barra->DefinirNos(barra->NoFinal, barra->NoInicial);
        // A release, a semi-rigid factor and a load's end value belong to their physical end,
        // not to the bar's direction.
        for (int i = 0; i < 6; ++i)
            std::swap(barra->Liberacoes[i], barra->Liberacoes[i + 6]);
        std::swap(barra->SemiRigidezInicial, barra->SemiRigidezFinal);
        invertidas.insert(barra);
    }
    // The loads in one pass, not one pass per bar.
    for (CEntidade* c : Modelo->Carregamentos.Distribuidas) {
        auto* carga = static_cast<CCDistribuida*>(c);
        if (carga->DeForca && carga->Forma > 3 && invertidas.contains(carga->Barra))
            std::swap(carga->Qi, carga->Qf);
    }
    FinalizarComandoAlterado();
    return 1;
}

void CGfx3D::CentralizarModelo() {
    CListaPontos& nos = Modelo->Geometria.Nos;
    if (nos.Vazia()) return;
    CPonto minimo(false), maximo(false);
    nos.Limites(minimo, maximo);
    const float cx = (minimo.X + maximo.X) * 0.5f, cy = (minimo.Y + maximo.Y) * 0.5f,
                cz = (minimo.Z + maximo.Z) * 0.5f;
    for (CEntidade* e : nos) {
        auto* no = static_cast<CPonto*>(e);
        no->X -= cx;
        no->Y -= cy;
        no->Z -= cz;
    }
    // The alignment axes stay where they were on the structure.
    for (CEntidade* e : Modelo->Geometria.Eixos) {
        auto* eixo = static_cast<CEixo*>(e);
        eixo->Posicao[0] -= cx;
        eixo->Posicao[1] -= cy;
        eixo->Posicao[2] -= cz;
    }
}
