// The geometry page's property commands: bar and node properties, supports, semi-rigid ends and
// releases through the tool form, copying properties between bars and planes, and renumbering
// bars or nodes through the renumbering dialog.
//
// Editing several entities at once: a field shows a value only when every selected entity has
// it, and on OK a field is written only when its text (or box) differs from what the form
// showed when it opened. So a field the user left alone keeps each entity's own value, and a
// value shown rounded is never written back rounded.
#include "C_Gfx3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "D_Renum.h"
#include "F_Ferramentas.h"
#include "F_FerramentasNomes.h"
#include "FormatarValor.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "Ui.h"
#include "FormularioQt.h"

namespace {

// Bar kinds of the pickers (bit 1 << type).
constexpr std::uint32_t BarrasSemPisoNemDiafragma = 767;
constexpr std::uint32_t BarrasExcetoPiso = 1791;
constexpr std::uint32_t BarrasRigidas = 1527; // neither truss nor cable bars
constexpr std::uint32_t BarrasDescontinuidade = 247; // no truss, floor, cable or diaphragm bars
constexpr std::uint32_t TodasAsBarras = 2047;

// The value every entity shares, or nothing when they differ (or there is none).
template <class T, class Valor> std::optional<float> Comum(const std::vector<T*>& itens, Valor valor) {
    std::optional<float> comum;
    for (const T* e : itens) {
        const float v = valor(*e);
        if (!comum)
            comum = v;
        else if (*comum != v)
            return std::nullopt;
    }
    return comum;
}

std::string Texto(const std::optional<float>& v) {
    return v ? FormatarValor(*v) : std::string();
}

// One edit exchanged by key. `mostrado` is the text the form showed when it opened.
struct Campo {
    const char* definir;
    const char* obter;
    std::string texto;
    std::string mostrado;
    bool vinculos = false;

    void Preencher(TFrm_Ferramentas& f) { DefinirTextoFerramentas(f, definir, texto, vinculos); }
    void Abrir(TFrm_Ferramentas& f) { mostrado = ObterTextoFerramentas(f, obter, texto, vinculos); }
    // The value the user gave: nothing when the text is as shown or is not a number. A text
    // the form wrote for a value it holds exactly gives that value, also when the rounded text
    // happens to be the one shown.
    std::optional<float> Lido(TFrm_Ferramentas& f) const {
        if (!vinculos)
            if (const std::optional<float> exato = f.ValorExato(obter)) return exato;
        const std::string lido = ObterTextoFerramentas(f, obter, mostrado, vinculos);
        if (lido == mostrado) return std::nullopt;
        const float v = TextoParaReal(lido, ValorIndefinido);
        if (v == ValorIndefinido) return std::nullopt;
        return v;
    }
};

// A real value of an entity, exchanged through one edit of the form.
template <class T> struct Propriedade {
    const char* definir;
    const char* obter;
    std::function<float(const T&)> ler;
    std::function<void(T&, float)> escrever;
    bool vinculos = false; // through the restraint exchange
    // The message that refuses a typed value, or empty when the value may be stored.
    std::function<std::string(float)> recusa = nullptr;
};

// Section and material values: a bar with none of them has no stiffness, and the analysis
// would take it as it stands. The text starts as the spreadsheet's refusal does.
std::function<std::string(float)> Positivo(const char* nome) {
    return [nome](float v) { return CLinha::RecusaPropriedade(nome, v); };
}

// Closes over the form while a command's check of its values is bound to OK.
struct ValidacaoOK {
    TFrm_Ferramentas& f;
    ValidacaoOK(TFrm_Ferramentas& form, std::function<bool()> validar) : f(form) {
        f.ValidarOK = std::move(validar);
    }
    ~ValidacaoOK() { f.ValidarOK = nullptr; }
};

// What a command adds to the common run: before the edits are filled, after the mode is
// chosen, and on OK (after the snapshot) besides the edits.
struct Passos {
    std::function<void()> antes, depois, aoConfirmar;
};

// Fills the form's edits with the values the entities share, runs it in the mode and on OK
// takes the snapshot and writes into every entity the values the user changed.
template <class T>
void EditarNoFormulario(CGfx3D& v, TFrm_Ferramentas& f, std::int32_t modo, const std::vector<T*>& itens,
                        const std::vector<Propriedade<T>>& propriedades, const Passos& passos) {
    if (passos.antes) passos.antes();
    std::vector<Campo> campos;
    for (const Propriedade<T>& p : propriedades) {
        campos.push_back({p.definir, p.obter, Texto(Comum(itens, p.ler)), {}, p.vinculos});
        campos.back().Preencher(f);
    }
    AtualizarRotulosUnidades(f);
    f.DefinirModo(modo);
    if (passos.depois) passos.depois();
    for (Campo& c : campos)
        c.Abrir(f);
    // A value out of its range keeps the form open with a message and is never stored; nothing
    // is written until every field passes. (A text that is no number the form itself refuses.)
    const auto validar = [&] {
        for (std::size_t i = 0; i < campos.size(); ++i) {
            const Campo& c = campos[i];
            const std::optional<float> lido = c.Lido(f);
            std::string recusa;
            if (lido && !std::isfinite(*lido)) {
                recusa = "Valor inválido (" + ObterTextoFerramentas(f, c.obter, c.mostrado, c.vinculos) + ")";
            } else if (lido && propriedades[i].recusa) {
                recusa = propriedades[i].recusa(*lido);
            }
            if (!recusa.empty()) {
                plat::Ui().MostrarMensagem(recusa);
                return false;
            }
        }
        return true;
    };
    bool confirmado = false;
    {
        ValidacaoOK validacao(f, validar);
        confirmado = f.Executar();
    }
    if (!confirmado) return;
    v.SalvarDesfazer();
    std::vector<std::optional<float>> valores;
    for (const Campo& c : campos)
        valores.push_back(c.Lido(f));
    for (T* e : itens)
        for (std::size_t i = 0; i < valores.size(); ++i)
            if (valores[i]) propriedades[i].escrever(*e, *valores[i]);
    if (passos.aoConfirmar) passos.aoConfirmar();
    v.ModeloAlterado(1);
}

// The source's properties and design data into the target, which keeps its place in the list
// and its selection and joins no composite beam (the source's would not fit it).
void CopiarPropriedadesBarra(CLinha& fonte, CLinha& alvo) {
    const std::int32_t numero = alvo.Numero, aux = alvo.Aux;
    const bool selecionado = alvo.Selecionado;
    fonte.CopiarPara(&alvo);
    alvo.Numero = numero;
    alvo.Aux = aux;
    alvo.Selecionado = selecionado;
    alvo.IdVigaMista = -1;
}

} // namespace

int CGfx3D::ComandoPropriedadesBarras() {
    UltimoComando = "PRO";
    if (SelecionarEntidades("Selecione as barras para alterar as propriedades", EntradaComando::Barras,
                            BarrasSemPisoNemDiafragma))
        return 1;
    CListaLinhas& lista = Modelo->Geometria.Barras;
    const std::vector<CLinha*> barras = lista.Selecionados<CLinha>();
    if (barras.empty()) {
        EscreverMensagem("Nenhuma barra foi selecionada.");
        FinalizarComando();
        return 1;
    }
    lista.PrepararEdicao();

    const std::vector<Propriedade<CLinha>> propriedades = {
        {"PRO_E", "GET_PRO_E", [](const CLinha& b) { return b.ModuloElasticidade; },
         [](CLinha& b, float v) { b.ModuloElasticidade = v; }, false, Positivo("E")},
        {"PRO_A", "GET_PRO_A", [](const CLinha& b) { return b.Dimensionamento->Area; },
         [](CLinha& b, float v) { b.Dimensionamento->Area = v; }, false, Positivo("A")},
        {"PRO_I", "GET_PRO_I", [](const CLinha& b) { return b.Dimensionamento->Ix; },
         [](CLinha& b, float v) { b.Dimensionamento->Ix = v; }, false, Positivo("Ix")},
        {"PRO_IY", "GET_PRO_IY", [](const CLinha& b) { return b.Dimensionamento->Iy; },
         [](CLinha& b, float v) { b.Dimensionamento->Iy = v; }, false, Positivo("Iy")},
        {"PRO_IZ", "GET_PRO_IZ", [](const CLinha& b) { return b.Dimensionamento->Iz; },
         [](CLinha& b, float v) { b.Dimensionamento->Iz = v; }, false, Positivo("Iz")},
        {"PRO_G", "GET_PRO_G", [](const CLinha& b) { return b.ModuloCisalhamento; },
         [](CLinha& b, float v) { b.ModuloCisalhamento = v; }, false, Positivo("G")},
        {"PRO_NI", "GET_PRO_NI", [](const CLinha& b) { return b.Poisson; },
         [](CLinha& b, float v) { b.Poisson = v; }},
        {"PRO_BETA", "GET_PRO_BETA", [](const CLinha& b) { return float(b.Dimensionamento->GiroPerfil); },
         [](CLinha& b, float v) { b.Dimensionamento->GiroPerfil = static_cast<std::int32_t>(v); }},
        {"PRO_DELTAT", "GET_PRO_DELTAT", [](const CLinha& b) { return b.DeltaT; },
         [](CLinha& b, float v) { b.DeltaT = v; }},
    };
    CFormFerramentasUsado usado;
    TFrm_Ferramentas& f = *usado;
    const std::optional<float> tipo = Comum(barras, [](const CLinha& b) { return float(b.Tipo); });
    const bool isolada = Comum(barras, [](const CLinha& b) { return float(b.TemperaturaIsolada); }) == 1.0f;
    std::string tipoMostrado;
    Passos passos;
    passos.antes = [&] {
        DefinirTextoFerramentas(f, "PRO_TIPO", std::to_string(tipo ? static_cast<int>(*tipo) : -1));
        f.Controle("cbx_considerar").Marcado = isolada;
        f.cbx_considerarClick();
    };
    passos.depois = [&] {
        f.Modelo = Modelo.get();
        tipoMostrado = ObterTextoFerramentas(f, "GET_PRO_TIPO", "");
    };
    passos.aoConfirmar = [&] {
        const std::string tipoLido = ObterTextoFerramentas(f, "GET_PRO_TIPO", "");
        const int novoTipo = tipoLido != tipoMostrado ? TextoParaInteiro(tipoLido, -1) : -1;
        const bool novaIsolada = f.Controle("cbx_considerar").Marcado;
        for (CLinha* b : barras) {
            if (novoTipo != -1) b->Tipo = novoTipo;
            if (novaIsolada != isolada) b->TemperaturaIsolada = novaIsolada ? 1 : 0;
        }
    };
    EditarNoFormulario(*this, f, 0, barras, propriedades, passos);
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoCoordenadasNos() {
    UltimoComando = "NOS";
    if (SelecionarEntidades("Selecione os nós para editar as coordenadas", EntradaComando::Nos, BarrasExcetoPiso))
        return 1;
    CListaPontos& lista = Modelo->Geometria.Nos;
    const std::vector<CPonto*> nos = lista.Selecionados<CPonto>();
    lista.PrepararEdicao();
    CFormFerramentasUsado usado;
    const std::vector<Propriedade<CPonto>> coordenadas = {
        {"CRD_X", "GET_CRD_X", [](const CPonto& n) { return n.X; }, [](CPonto& n, float v) { n.X = v; }},
        {"CRD_Y", "GET_CRD_Y", [](const CPonto& n) { return n.Y; }, [](CPonto& n, float v) { n.Y = v; }},
        {"CRD_Z", "GET_CRD_Z", [](const CPonto& n) { return n.Z; }, [](CPonto& n, float v) { n.Z = v; }},
    };
    EditarNoFormulario(*this, *usado, 1, nos, coordenadas, {});
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoVinculos() {
    UltimoComando = "VINC";
    if (SelecionarEntidades("Editar Vínculos", EntradaComando::Nos, TodasAsBarras)) return 1;
    CListaPontos& lista = Modelo->Geometria.Nos;
    const std::vector<CPonto*> nos = lista.Selecionados<CPonto>();
    lista.PrepararEdicao();
    CFormFerramentasUsado usado;
    TFrm_Ferramentas& f = *usado;

    // A box shows the first node's restraint; a spring or a settlement shows a value only
    // when every node has it.
    static const char* const chaves[4][6] = {
        {"SET_VINC_R0", "SET_VINC_R1", "SET_VINC_R2", "SET_VINC_R3", "SET_VINC_R4", "SET_VINC_R5"},
        {"GET_VINC_R0", "GET_VINC_R1", "GET_VINC_R2", "GET_VINC_R3", "GET_VINC_R4", "GET_VINC_R5"},
        {"SET_VINC_SD0", "SET_VINC_SD1", "SET_VINC_SD2", "SET_VINC_SD3", "SET_VINC_SD4", "SET_VINC_SD5"},
        {"GET_VINC_SD0", "GET_VINC_SD1", "GET_VINC_SD2", "GET_VINC_SD3", "GET_VINC_SD4", "GET_VINC_SD5"},
    };
    std::vector<Propriedade<CPonto>> valores;
    for (int d = 0; d < 6; ++d) {
        valores.push_back({chaves[0][d], chaves[1][d], [d](const CPonto& n) { return n.Molas[d]; },
                           [d](CPonto& n, float v) { n.Molas[d] = v; }, true, &CPonto::RecusaMola});
        valores.push_back({chaves[2][d], chaves[3][d], [d](const CPonto& n) { return n.Cedimentos[d]; },
                           [d](CPonto& n, float v) { n.Cedimentos[d] = v; }, true});
    }
    bool restricoes[6] = {};
    Passos passos;
    passos.antes = [&] {
        for (int d = 0; d < 6; ++d) {
            restricoes[d] = !nos.empty() && nos.front()->Restricoes[d] != 0;
            f.Controle(kCaixasVinculo[d]).Marcado = restricoes[d];
        }
    };
    passos.aoConfirmar = [&] {
        for (int d = 0; d < 6; ++d) {
            const bool preso = f.Controle(kCaixasVinculo[d]).Marcado;
            if (preso == restricoes[d]) continue;
            for (CPonto* n : nos)
                n->Restricoes[d] = preso ? 1 : 0;
        }
    };
    EditarNoFormulario(*this, f, 4, nos, valores, passos);
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoSemiRigidos() {
    UltimoComando = "NSR";
    if (SelecionarEntidades("Selecione as barras para alterar as propriedades", EntradaComando::Barras,
                            BarrasRigidas))
        return 1;
    CListaLinhas& lista = Modelo->Geometria.Barras;
    const std::vector<CLinha*> barras = lista.Selecionados<CLinha>();
    lista.PrepararEdicao();
    if (barras.empty()) {
        EscreverMensagem("Não foram selecionadas barras.");
        FinalizarComando();
        return 1;
    }
    CFormFerramentasUsado usado;
    TFrm_Ferramentas& f = *usado;
    const auto fator = &CLinha::RecusaSemiRigidez;
    const std::vector<Propriedade<CLinha>> rigidezes = {
        {"NSR_RI", "GET_NSR_RI", [](const CLinha& b) { return b.SemiRigidezInicial; },
         [](CLinha& b, float v) { b.SemiRigidezInicial = v; }, false, fator},
        {"NSR_RJ", "GET_NSR_RJ", [](const CLinha& b) { return b.SemiRigidezFinal; },
         [](CLinha& b, float v) { b.SemiRigidezFinal = v; }, false, fator},
    };
    const std::optional<float> ri = Comum(barras, rigidezes[0].ler);
    const std::optional<float> rj = Comum(barras, rigidezes[1].ler);
    const auto iguais = [](const std::optional<float>& v, float x) { return v && std::fabs(*v - x) <= 0.001f; };
    Passos passos;
    passos.antes = [&] {
        const bool inicio = (ri && *ri > 0) || (iguais(ri, 0) && iguais(rj, 0));
        f.Controle("rb_ri").Marcado = inicio;
        f.Controle("rb_rj").Marcado = !inicio;
    };
    passos.depois = [&] { f.rb_riClick(); };
    EditarNoFormulario(*this, f, 8, barras, rigidezes, passos);
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoDescontinuidade() {
    UltimoComando = "DESCON";
    if (SelecionarEntidades("Selecione barras", EntradaComando::Barras, BarrasDescontinuidade)) return 1;
    CListaLinhas& lista = Modelo->Geometria.Barras;
    if (lista.PrimeiroSelecionado() == -1) {
        EscreverMensagem("Nenhuma barra foi selecionada.");
        lista.DefinirSelecao(false);
        FinalizarComando();
        return 0;
    }
    const std::vector<CLinha*> barras = lista.Selecionados<CLinha>();
    CFormFerramentasUsado usado;
    TFrm_Ferramentas& f = *usado;
    AtualizarRotulosUnidades(f);
    f.DefinirModo(6);

    // The directions offered: as the last selected bar whose type restricts them sets them.
    char habilitados[6] = {};
    for (const CLinha* b : barras)
        if (const auto direcoes = DirecoesLiberaveis(b->Tipo))
            for (int d = 0; d < 6; ++d)
                habilitados[d] = (*direcoes)[d] ? 1 : 0;
    char estados[12] = {};
    for (int i = 0; i < 12; ++i)
        estados[i] = barras.front()->Liberacoes[i] ? 1 : 0;
    f.TrocarDados("SET_DESCON_HABILITADOS", habilitados);
    f.TrocarDados("SET_DESCON_ESTADOS", estados);

    char mostrados[12] = {};
    f.TrocarDados("GET_DESCON_ESTADOS", mostrados);
    if (!f.Executar()) {
        AtualizarTela();
        return 1;
    }
    char lidos[12] = {};
    f.TrocarDados("GET_DESCON_ESTADOS", lidos);
    SalvarDesfazer();
    // A flag the user changed goes to every bar whose type may release that direction; the
    // others keep each bar's own.
    for (CLinha* b : barras) {
        const auto direcoes = DirecoesLiberaveis(b->Tipo);
        for (int i = 0; i < 12; ++i) {
            if (lidos[i] == mostrados[i]) continue;
            if (direcoes && !(*direcoes)[i % 6]) continue;
            b->Liberacoes[i] = lidos[i] != 0;
        }
    }
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoCopiarPropriedades() {
    UltimoComando = "CP";
    CListaLinhas& lista = Modelo->Geometria.Barras;
    for (;;) {
        if (SelecionarEntidades("Selecione 1 Barra para copiar propriedades", EntradaComando::Barras,
                                BarrasSemPisoNemDiafragma))
            return 1;
        if (lista.ContarSelecionados() == 1) break;
        EscreverMensagem("Seleção incorreta.");
        lista.DefinirSelecao(false);
    }
    CLinha* origem = lista.Barra(lista.PrimeiroSelecionado());
    lista.DefinirSelecao(false);
    if (SelecionarEntidades("Selecione as linhas para colar as propriedades", EntradaComando::Barras,
                            BarrasSemPisoNemDiafragma))
        return 1;
    SalvarDesfazer();
    for (CLinha* b : lista.Selecionados<CLinha>()) {
        if (b != origem) CopiarPropriedadesBarra(*origem, *b);
    }
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::SelecionarPlano(std::string_view pergunta, std::vector<CLinha*>& barras) {
    const double tolerancia = static_cast<double>(
        ConverterUnidades("", "mm", "", UnidadeParaTexto(UnidadeComprimentoAtual), 30.0L));
    CListaLinhas& lista = Modelo->Geometria.Barras;
    std::vector<CLinha*> duas;
    for (;;) {
        if (SelecionarEntidades(pergunta, EntradaComando::Barras, 0)) return 0;
        lista.PrepararEdicao();
        duas = lista.Selecionados<CLinha>();
        if (duas.empty()) {
            barras.clear();
            return 1;
        }
        if (duas.size() == 2) break;
        EscreverMensagem("Selecione apenas 2 barras!");
        lista.DefinirSelecao(false);
    }
    const CPonto& a = *duas[0]->NoInicial;
    const CPonto& b = *duas[0]->NoFinal;
    const CPonto& c = *duas[1]->NoInicial;
    const CPonto& d = *duas[1]->NoFinal;
    const std::optional<S_Plano> plano =
        PlanoPor4Pontos(tolerancia, a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z, d.X, d.Y, d.Z);
    if (!plano) {
        RecusarComando("Seleção incorreta, as barras devem ser coplanares.");
        FinalizarComando();
        return 0;
    }
    duas[0]->Selecionado = false;
    duas[1]->Selecionado = false;
    lista.SelecionarPorPlano(*plano, tolerancia);
    barras = lista.Selecionados<CLinha>();
    return 1;
}

int CGfx3D::AssociarPlanos(bool avisarVigasMistas) {
    CListaLinhas& lista = Modelo->Geometria.Barras;
    std::vector<CLinha*> referencia;
    for (;;) {
        if (!SelecionarPlano("Selecione 2 barras para formar um plano de referência", referencia)) return 0;
        if (referencia.size() >= 2) break;
        EscreverMensagem("Seleção incorreta, tente novamente.");
    }
    lista.DefinirSelecao(false);
    for (CLinha* b : referencia)
        b->Marca = 3;
    if (avisarVigasMistas &&
        std::any_of(referencia.begin(), referencia.end(), [](const CLinha* b) { return b->IdVigaMista >= 1; }))
        plat::Ui().MostrarMensagem("As propriedades de Viga Mista não serão copiadas!");
    Redesenhar();

    std::vector<std::vector<CLinha*>> alvos;
    for (;;) {
        std::vector<CLinha*> plano;
        if (!SelecionarPlano("Selecione 2 barras para formar um plano de referência para colar", plano)) {
            lista.DefinirSelecao(false);
            return 0;
        }
        if (plano.empty()) break;
        if (plano.size() == 1) {
            EscreverMensagem("Seleção incorreta, tente novamente.");
            continue;
        }
        for (CLinha* b : plano) {
            b->Marca = 2;
            b->Selecionado = false;
        }
        alvos.push_back(std::move(plano));
        Redesenhar();
    }
    if (!lista.AssociarBarrasCoincidentes(referencia, alvos)) {
        RecusarComando("Não foi possível ligar os planos.");
        lista.DefinirSelecao(false);
        return 0;
    }
    return 1;
}

int CGfx3D::ComandoCopiarPlano() {
    UltimoComando = "COPY_PLANO";
    if (!AssociarPlanos(false)) return 0;
    CListaLinhas& lista = Modelo->Geometria.Barras;
    SalvarDesfazer();
    for (CEntidade* e : lista) {
        // Aux holds the matched reference bar's place in the bar list.
        auto* b = static_cast<CLinha*>(e);
        CLinha* fonte = b->Aux >= 0 ? lista.Barra(b->Aux) : nullptr;
        if (fonte && fonte != b) CopiarPropriedadesBarra(*fonte, *b);
    }
    FinalizarComandoAlterado();
    return 1;
}

int CGfx3D::ComandoRenumerar(bool nos) {
    // Nodes or bars change places in their list, under a plug-in that names them by their places.
    if (RecusarTrocaDoModelo()) return 1;
    UltimoComando = nos ? "RENUMN" : "RENUM";
    if (nos ? SelecionarEntidades("Selecione os nós para renumerar", EntradaComando::Nos, TodasAsBarras)
            : SelecionarEntidades("Selecione as barras para renumerar", EntradaComando::Barras, 0))
        return 1;
    CGeometria& g = Modelo->Geometria;
    CListaEntidades& lista = nos ? static_cast<CListaEntidades&>(g.Nos) : static_cast<CListaEntidades&>(g.Barras);
    std::int32_t& proximo = nos ? Modelo->ProximoNumeroNo : Modelo->ProximoNumeroBarra;

    TDlg_Renum dialogo;
    Dlg_Renum = &dialogo;
    struct Liberar {
        ~Liberar() { Dlg_Renum = nullptr; }
    } liberar;
    dialogo.Total = lista.Count();
    dialogo.Selecionados = lista.ContarSelecionados();
    dialogo.Inicio = proximo >= 0 ? proximo : lista.PrimeiroSelecionado() + 1;
    dialogo.Passo = 1;
    dialogo.AtualizarListaChaves();
    dialogo.AtualizarEdicoes();
    const int resultado = plat::ExecutarModal(dialogo);
    // A scripted OK that did not press the button presses it now, with its checks.
    bool ok = resultado == plat::IDOK;
    if (ok && dialogo.result() != 1) {
        dialogo.Button1Click();
        ok = dialogo.result() == 1;
    }
    if (ok) {
        proximo = dialogo.Inicio + dialogo.Selecionados;
        SalvarDesfazer();
        if (nos) {
            S_Renumeracao r;
            std::copy(std::begin(dialogo.Chaves), std::end(dialogo.Chaves), r.Chaves);
            r.Inicio = dialogo.Inicio - 1;
            r.Passo = dialogo.Passo;
            g.Nos.Renumerar(r);
        } else {
            g.Barras.Renumerar(dialogo.Chaves[0], dialogo.Chaves[1], dialogo.Chaves[2], dialogo.Inicio - 1,
                               dialogo.Passo);
        }
        lista.Renumerar();
        FinalizarComandoAlterado(1);
        return 1;
    }
    FinalizarComando();
    return 1;
}
