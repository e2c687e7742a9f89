// The loads page's command handler: distributed and concentrated loads through the tool form,
// copying loads between bars, nodes, planes and states, deleting loads by direction or a whole
// state, notional loads and the turning of distributed loads into nodal forces. Every command
// asks first and takes its one undo snapshot only once it knows that it changes the model.
#include "C_Gfx3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <vector>

#include "C_ModeloEdicao.h"
#include "El_eixoslocais.h"
#include "F_Ferramentas.h"
#include "FormatarValor.h"
#include "Numeros.h"
#include "ServicosShell.h"
#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

using AcaoCargas = int (*)(CGfx3D& v, const std::string& texto);

// Bar kinds of the pickers (bit 1 << type).
const std::uint32_t BarrasExcetoPiso = CGfx3D::MascaraExcetoTipo(TIPO_PAVIMENTO);
constexpr std::uint32_t TodasAsBarras = 2047;

CCarregamentos& Cargas(CGfx3D& v) {
    return v.Modelo->Carregamentos;
}

CListaLinhas& Barras(CGfx3D& v) {
    return v.Modelo->Geometria.Barras;
}

CListaPontos& Nos(CGfx3D& v) {
    return v.Modelo->Geometria.Nos;
}

// A value of the form: the form took only numbers, so an edit that holds none is empty (0).
double ValorDoFormulario(const std::string& texto) {
    return plat::LerRealEstrito(texto).value_or(0.0);
}

// The lock test of the commands that write into the current state.
bool Travado(CGfx3D& v) {
    if (!Cargas(v).EstadoAtualTravado()) return false;
    v.RecusarComando("O estado está travado.");
    return true;
}

// The load of the node in the state; null when there is none.
CCConcentrada* CargaDoNo(CListaCConcentradas& lista, const CPonto* no, int estado) {
    for (CEntidade* e : lista) {
        auto* c = static_cast<CCConcentrada*>(e);
        if (c->No == no && c->Estado == estado) return c;
    }
    return nullptr;
}

// The load of the node in the state, made (all components 0) when there is none.
CCConcentrada& CargaDoNoOuNova(CListaCConcentradas& lista, CPonto* no, int estado) {
    if (CCConcentrada* c = CargaDoNo(lista, no, estado)) return *c;
    auto* nova = new CCConcentrada(no);
    nova->Estado = estado;
    nova->Numero = lista.Add(nova);
    return *nova;
}

// A copy of a load's six components on a node, in the state.
void CopiarNodal(CListaCConcentradas& lista, const CCConcentrada& fonte, CPonto* no, int estado) {
    auto* nova = new CCConcentrada(no);
    std::copy(std::begin(fonte.F), std::end(fonte.F), nova->F);
    std::copy(std::begin(fonte.M), std::end(fonte.M), nova->M);
    nova->Estado = estado;
    nova->Numero = lista.Add(nova);
}

// A distributed load's values, taken before any copy is added: the copies must not be copied.
struct SDistribuida {
    bool DeForca;
    int Eixo, Forma;
    double Qi, Qf;
    CLinha* Barra;
    int Estado;
};

// The distributed loads of one state (every state when negative), of one bar when given.
std::vector<SDistribuida> Distribuidas(CGfx3D& v, int estado, const CLinha* barra = nullptr) {
    std::vector<SDistribuida> r;
    for (CEntidade* e : Cargas(v).Distribuidas) {
        const auto* d = static_cast<const CCDistribuida*>(e);
        if ((estado >= 0 && d->Estado != estado) || !d->Barra || (barra && d->Barra != barra)) continue;
        r.push_back({d->DeForca, d->Eixo, d->Forma, d->Qi, d->Qf, d->Barra, d->Estado});
    }
    return r;
}

// One distributed load onto a bar in a state, as CopiarCargaDistribuida adds it. A command that
// adds many keeps each bar's loads in `daBarra`, so that no addition reads the list.
bool CopiarDistribuida(CListaCDistribuidas& lista, const SDistribuida& d, CLinha* barra, int estado,
                       std::vector<CCDistribuida*>* daBarra = nullptr) {
    return CopiarCargaDistribuida(lista, d.DeForca, d.Eixo, d.Forma, d.Qi, d.Qf, estado, barra, daBarra);
}

// The loads of each bar in list order, read in one pass.
std::unordered_map<const CLinha*, std::vector<CCDistribuida*>> DistribuidasPorBarra(CListaCDistribuidas& lista) {
    std::unordered_map<const CLinha*, std::vector<CCDistribuida*>> r;
    for (CEntidade* e : lista) {
        auto* d = static_cast<CCDistribuida*>(e);
        if (d->Barra) r[d->Barra].push_back(d);
    }
    return r;
}

std::vector<CLinha*> BarrasSelecionadas(CGfx3D& v) {
    return Barras(v).Selecionados<CLinha>();
}

std::vector<CPonto*> NosSelecionados(CGfx3D& v) {
    return Nos(v).Selecionados<CPonto>();
}

// Only the selection: the marks of a plane copy stay on the bars.
void DesselecionarBarras(CGfx3D& v) {
    for (CEntidade* e : Barras(v))
        e->Selecionado = false;
}

// ---------------------------------------------------------------- CD

// A visible value edit left at zero: the message box, and the form stays open.
bool ValorZero(TFrm_Ferramentas& f, const char* edit) {
    const SControle& e = f.Controle(edit);
    if (!e.Visivel || ValorDoFormulario(e.Texto) != 0) return false;
    plat::Ui().MostrarMensagem("O valor de " + f.NomeDoCampo(edit) + " deve ser diferente de zero!");
    return true;
}

int CargaDistribuida(CGfx3D& v, const std::string& texto) {
    if (Travado(v)) return 0;
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Selecione barras", EntradaComando::Barras,
                              CGfx3D::MascaraExcetoTipo(TIPO_PAVIMENTO) & CGfx3D::MascaraExcetoTipo(TIPO_CABO)))
        return 1;
    const std::vector<CLinha*> barras = BarrasSelecionadas(v);
    if (barras.empty()) {
        v.EscreverMensagem("Nenhuma linha foi selecionada.");
        return 0;
    }

    CFormFerramentasUsado form;
    TFrm_Ferramentas& f = *form;
    AtualizarRotulosUnidades(f);
    f.DefinirModo(2);
    DefinirTextoFerramentas(f, "SET_CD_EIXO", "ly");
    DefinirTextoFerramentas(f, "SET_CD_QI", "0");
    DefinirTextoFerramentas(f, "SET_CD_QF", "0");
    DefinirTextoFerramentas(f, "SET_CD_TIPO", "1");
    DefinirTextoFerramentas(f, "SET_TIPO_CARREGAMENTO", "forca");
    // A visible value left at zero keeps the form open with a message.
    struct Validacao {
        TFrm_Ferramentas& f;
        explicit Validacao(TFrm_Ferramentas& form) : f(form) {
            f.ValidarOK = [&form] { return !ValorZero(form, "Edt_F0") && !ValorZero(form, "Edt_F1"); };
        }
        ~Validacao() { f.ValidarOK = nullptr; }
    };
    bool confirmado = false;
    {
        Validacao validacao(f);
        confirmado = f.Executar();
    }
    if (!confirmado) {
        // Nothing changes; the bars picked for it do not stay picked for the next command.
        v.FinalizarComando();
        return 1;
    }

    const int eixo = LerInteiroInicial(ObterTextoFerramentas(f, "GET_CD_EIXO"));
    double qi = ValorDoFormulario(ObterTextoFerramentas(f, "GET_CD_QI"));
    double qf = ValorDoFormulario(ObterTextoFerramentas(f, "GET_CD_QF"));
    const int forma = LerInteiroInicial(ObterTextoFerramentas(f, "GET_CD_TIPO"));
    const bool forca = ObterTextoFerramentas(f, "GET_TIPO_CARREGAMENTO") == "1";
    if (eixo == EIXO_GRAVIDADE) {
        // A zero stays +0: -0 would show as "-0" in the sheet.
        if (qi != 0) qi = -std::fabs(qi);
        if (qf != 0) qf = -std::fabs(qf);
    }

    v.SalvarDesfazer();
    CCarregamentos& cargas = Cargas(v);
    const int estado = cargas.GetEstadoAtual();
    // Each bar's loads and place in the list, read once rather than once per bar.
    auto daBarra = DistribuidasPorBarra(cargas.Distribuidas);
    std::unordered_map<const CLinha*, int> posicao;
    const auto numero = [&](const CLinha* b) {
        if (posicao.empty())
            for (int i = 0; i < Barras(v).Count(); ++i)
                posicao.emplace(Barras(v).Barra(i), i);
        const auto achada = posicao.find(b);
        return std::to_string((achada != posicao.end() ? achada->second : -1) + 1);
    };
    for (CLinha* b : barras) {
        std::vector<CCDistribuida*>& cargasDaBarra = daBarra[b];
        if (b->Tipo == TIPO_GRELHA && eixo != EIXO_GLOBAL_Z && eixo != EIXO_GRAVIDADE) {
            v.EscreverMensagem("Não foi possível adicionar carga na barra " + numero(b) +
                               ", não é permitido adicionar carga distribuida em barras do tipo Grelha fora do "
                               "eixo Z no sistema Global.");
        } else if (!CopiarCargaDistribuida(cargas.Distribuidas, forca, eixo, forma, qi, qf, estado, b,
                                           &cargasDaBarra)) {
            // Only a force can be refused; a torsion moment adds to the bar's own.
            v.EscreverMensagem("Não foi possível adicionar carga na barra " + numero(b));
        }
    }
    v.FinalizarComandoAlterado();
    return 1;
}

// ---------------------------------------------------------------- CC

int CargaConcentrada(CGfx3D& v, const std::string& texto) {
    if (Travado(v)) return 0;
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Ação Concentrada", EntradaComando::Nos | EntradaComando::CargasConcentradas,
                              TodasAsBarras))
        return 1;
    CListaCConcentradas& lista = Cargas(v).Concentradas;
    const int cargasEscolhidas = lista.PrepararEdicao();
    CCConcentrada& modelo = *lista.Modelo;

    // The texts shown, by component (F x, y, z then M x, y, z): an edit the user leaves as it
    // was keeps the value it showed, not the value rounded for showing.
    float* valores[6] = {&modelo.F[0], &modelo.F[1], &modelo.F[2], &modelo.M[0], &modelo.M[1], &modelo.M[2]};
    static const char* const chaves[6] = {"CC_FX", "CC_FY", "CC_FZ", "CC_MX", "CC_MY", "CC_MZ"};
    std::string mostrados[6];
    CFormFerramentasUsado form;
    TFrm_Ferramentas& f = *form;
    for (int i = 0; i < 6; ++i) {
        mostrados[i] = *valores[i] == ValorIndefinido ? std::string() : FormatarValor(*valores[i]);
        DefinirTextoFerramentas(f, chaves[i], mostrados[i]);
    }
    AtualizarRotulosUnidades(f);
    f.DefinirModo(3);
    if (f.Executar()) {
        for (int i = 0; i < 6; ++i) {
            const std::string lido = ObterTextoFerramentas(f, std::string("GET_") + chaves[i]);
            if (lido != mostrados[i]) *valores[i] = TextoParaReal(lido, ValorIndefinido);
        }
        // Emptied, the form deletes the loads picked: the loads after them would move up.
        if (cargasEscolhidas > 0 && modelo.TudoIndefinido() && v.RecusarTrocaDoModelo()) {
            v.FinalizarComando();
            return 1;
        }
        v.SalvarDesfazer();
        lista.AplicarEdicao();
        // One redraw, at the end, shows the new loads.
        v.FinalizarComandoAlterado();
        return 1;
    }
    v.FinalizarComando();
    return 1;
}

// ---------------------------------------------------------------- CP

int CopiarCargas(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    const std::uint32_t tipos = EntradaComando::Nos | EntradaComando::Barras;
    CLinha* barraOrigem = nullptr;
    CPonto* noOrigem = nullptr;
    for (;;) {
        v.Redesenhar();
        if (v.SelecionarEntidades("Selecione 1 Barra e/ou 1 Ponto para copiar cargas", tipos, BarrasExcetoPiso))
            return 1;
        const std::vector<CLinha*> barras = BarrasSelecionadas(v);
        const std::vector<CPonto*> nos = NosSelecionados(v);
        if (barras.size() == 1 || nos.size() == 1) {
            if (!barras.empty()) barraOrigem = barras.front();
            if (!nos.empty()) noOrigem = nos.front();
            break;
        }
        v.EscreverMensagem("Seleção incorreta.");
        v.SelecionarTudo(false);
    }
    v.SelecionarTudo(false);
    v.Redesenhar();
    if (v.SelecionarEntidades("Selecione Barras e/ou Pontos para colar cargas", tipos, BarrasExcetoPiso)) {
        v.SelecionarTudo(false);
        return 0;
    }

    CCarregamentos& cargas = Cargas(v);
    const int estado = cargas.GetEstadoAtual();
    std::vector<CLinha*> barrasAlvo;
    for (CLinha* b : BarrasSelecionadas(v))
        if (b != barraOrigem) barrasAlvo.push_back(b);
    std::vector<CPonto*> nosAlvo;
    for (CPonto* n : NosSelecionados(v))
        if (n != noOrigem) nosAlvo.push_back(n);

    bool salvou = false, copiou = false;
    auto antesDaPrimeira = [&] {
        if (!salvou) v.SalvarDesfazer();
        salvou = true;
    };

    // Many targets: the progress window, one step per copy.
    auto copiar = [&](std::size_t alvos, auto umaCopia) {
        const bool progresso = alvos > 200;
        IProgresso& janela = ProgressoAtual();
        if (progresso) janela.Iniciar("Copiando cargas distribuídas...", 0);
        double avanco = 0;
        umaCopia([&] {
            if (!progresso) return;
            avanco += 100.0 / static_cast<double>(alvos);
            janela.DefinirProgresso(static_cast<int>(avanco));
        });
        if (progresso) janela.Fechar();
    };

    if (barraOrigem) {
        const std::vector<SDistribuida> fontes = Distribuidas(v, estado, barraOrigem);
        copiar(barrasAlvo.size(), [&](auto avancar) {
            for (const SDistribuida& d : fontes)
                for (CLinha* alvo : barrasAlvo) {
                    antesDaPrimeira();
                    if (CopiarDistribuida(cargas.Distribuidas, d, alvo, estado)) copiou = true;
                    avancar();
                }
        });
    }
    if (noOrigem) {
        std::vector<CCConcentrada> fontes;
        for (CEntidade* e : cargas.Concentradas) {
            const auto* c = static_cast<const CCConcentrada*>(e);
            if (c->No == noOrigem && c->Estado == estado) fontes.push_back(*c);
        }
        copiar(nosAlvo.size(), [&](auto avancar) {
            for (const CCConcentrada& fonte : fontes)
                for (CPonto* alvo : nosAlvo) {
                    antesDaPrimeira();
                    CopiarNodal(cargas.Concentradas, fonte, alvo, estado);
                    copiou = true;
                    avancar();
                }
        });
        cargas.Concentradas.Consolidar();
    }
    if (copiou)
        v.FinalizarComandoAlterado();
    else
        v.FinalizarComando();
    return 1;
}

// ---------------------------------------------------------------- COPY_PLANO

int CopiarCargasPlano(CGfx3D& v, const std::string& texto) {
    v.UltimoComando = texto;
    std::vector<CLinha*> referencia;
    for (;;) {
        if (!v.SelecionarPlano("Selecione 2 barras para formar um plano de referência", referencia)) return 0;
        if (referencia.size() >= 2) break;
        v.EscreverMensagem("Seleção incorreta, tente novamente.");
    }
    DesselecionarBarras(v);
    for (CLinha* b : referencia)
        b->Marca = 3;
    v.Redesenhar();

    std::vector<std::vector<CLinha*>> planos;
    for (;;) {
        std::vector<CLinha*> plano;
        if (!v.SelecionarPlano("Selecione 2 barras para formar um plano de referência para colar", plano)) {
            v.SelecionarTudo(false);
            return 0;
        }
        if (plano.empty()) break;
        if (plano.size() == 1) {
            v.EscreverMensagem("Seleção incorreta, tente novamente.");
            continue;
        }
        for (CLinha* b : plano) {
            b->Marca = 2;
            b->Selecionado = false;
        }
        planos.push_back(std::move(plano));
        v.Redesenhar();
    }

    CListaLinhas& barras = Barras(v);
    if (!barras.AssociarBarrasCoincidentes(referencia, planos)) {
        v.RecusarComando("Não foi possível ligar os planos.");
        v.SelecionarTudo(false);
        return 0;
    }

    v.SalvarDesfazer();
    CCarregamentos& cargas = Cargas(v);
    const int estado = cargas.GetEstadoAtual();
    // What the reference plane carries before anything is pasted.
    const std::vector<SDistribuida> fontes = Distribuidas(v, estado);
    // A target node takes loads from one source node only: a node shared by two target bars
    // would otherwise get its load once per bar.
    std::set<const CPonto*> servidos;
    for (int i = 0; i < barras.Quantidade(); ++i) {
        CLinha* alvo = barras.Barra(i);
        if (alvo->Aux < 0) continue;
        CLinha* ref = barras.Barra(alvo->Aux);
        if (!ref || ref == alvo || !ref->NoInicial || !alvo->NoInicial || !alvo->NoFinal) continue;
        for (const SDistribuida& d : fontes)
            if (d.Barra == ref) CopiarDistribuida(cargas.Distribuidas, d, alvo, estado);

        const bool invertida = ref->NoInicial->Distancia(*alvo->NoInicial) >= ref->NoInicial->Distancia(*alvo->NoFinal);
        const std::pair<CPonto*, CPonto*> pares[2] = {
            {ref->NoInicial, invertida ? alvo->NoFinal : alvo->NoInicial},
            {ref->NoFinal, invertida ? alvo->NoInicial : alvo->NoFinal},
        };
        for (const auto& [origem, destino] : pares) {
            const CCConcentrada* fonte = CargaDoNo(cargas.Concentradas, origem, estado);
            if (!fonte || !destino || !servidos.insert(destino).second) continue;
            if (const CCConcentrada* existente = CargaDoNo(cargas.Concentradas, destino, estado)) {
                bool igual = true;
                for (int k = 0; k < 3; ++k)
                    igual = igual && DentroDaTolerancia(fonte->F[k], existente->F[k], 1e-6f) &&
                            DentroDaTolerancia(fonte->M[k], existente->M[k], 1e-6f);
                if (igual) continue;
            }
            CopiarNodal(cargas.Concentradas, *fonte, destino, estado);
        }
        cargas.Concentradas.Consolidar();
    }
    v.FinalizarComandoAlterado();
    return 1;
}

// ---------------------------------------------------------------- ERASE

struct SCaixaEixo {
    int Eixo;
    const char* Caixa;
};
constexpr SCaixaEixo CaixasEixo[] = {
    {EIXO_LOCAL_Y, "rb_del_ly"},  {EIXO_LOCAL_Z, "rb_del_lz"},  {EIXO_GLOBAL_X, "rb_del_gx"},
    {EIXO_GLOBAL_Y, "rb_del_gy"}, {EIXO_GLOBAL_Z, "rb_del_gz"}, {EIXO_GRAVIDADE, "rb_del_gg"},
};
constexpr const char* CaixasForca[3] = {"rb_del_gx", "rb_del_gy", "rb_del_gz"};
constexpr const char* CaixasMomento[3] = {"cb_mx", "cb_my", "cb_mz"};

// The box of a distributed load: its direction, or the torsion box; null for none.
const char* CaixaDe(const CCDistribuida& d) {
    if (!d.DeForca) return "rb_del_mom";
    for (const SCaixaEixo& c : CaixasEixo)
        if (c.Eixo == d.Eixo) return c.Caixa;
    return nullptr;
}

int ApagarCargas(CGfx3D& v, const std::string& texto) {
    // The loads after one deleted move up a place, under a plug-in that names them by their places.
    if (v.RecusarTrocaDoModelo()) return 1;
    if (Travado(v)) return 0;
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Selecione cargas para apagar", EntradaComando::Nos | EntradaComando::Barras,
                              BarrasExcetoPiso | CGfx3D::MascaraTipo(TIPO_DIAFRAGMA_RIGIDO)))
        return 1;

    CFormFerramentasUsado form;
    TFrm_Ferramentas& f = *form;
    static const char* const caixas[10] = {"rb_del_ly", "rb_del_lz",  "rb_del_gx", "rb_del_gy", "rb_del_gz",
                                           "rb_del_gg", "rb_del_mom", "cb_mx",     "cb_my",     "cb_mz"};
    for (const char* c : caixas)
        f.Controle(c).Marcado = false;

    CCarregamentos& cargas = Cargas(v);
    const int estado = cargas.GetEstadoAtual();
    std::vector<CCConcentrada*> concentradas;
    for (CEntidade* e : cargas.Concentradas) {
        auto* c = static_cast<CCConcentrada*>(e);
        if (c->Estado != estado || !(c->Selecionado || (c->No && c->No->Selecionado))) continue;
        c->Selecionado = true;
        concentradas.push_back(c);
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(c->F[k]) > 0.001f) f.Controle(CaixasForca[k]).Marcado = true;
            if (std::fabs(c->M[k]) > 0.001f) f.Controle(CaixasMomento[k]).Marcado = true;
        }
    }
    std::vector<CCDistribuida*> distribuidas;
    for (CEntidade* e : cargas.Distribuidas) {
        auto* d = static_cast<CCDistribuida*>(e);
        if (d->Estado != estado || !(d->Selecionado || (d->Barra && d->Barra->Selecionado))) continue;
        d->Selecionado = true;
        distribuidas.push_back(d);
        if (const char* caixa = CaixaDe(*d)) f.Controle(caixa).Marcado = true;
    }
    // Only the directions present can be chosen.
    for (const char* c : caixas)
        f.Controle(c).Habilitado = f.Controle(c).Marcado;

    if (concentradas.empty() && distribuidas.empty()) {
        v.EscreverMensagem("Nenhum elemento selecionado.");
        v.FinalizarComando();
        return 1;
    }
    f.DefinirModo(10);
    if (!f.Executar()) {
        v.FinalizarComando();
        return 1;
    }

    v.SalvarDesfazer();
    std::set<const CEntidade*> apagar;
    for (CCConcentrada* c : concentradas) {
        for (int k = 0; k < 3; ++k) {
            if (f.Controle(CaixasForca[k]).Marcado) c->F[k] = 0;
            if (f.Controle(CaixasMomento[k]).Marcado) c->M[k] = 0;
        }
        if (c->SomaAbsoluta() < 0.001) apagar.insert(c);
    }
    if (cargas.Concentradas.LiberarSe([&](CEntidade* e) { return apagar.count(e) != 0; }))
        cargas.Concentradas.Renumerar();

    apagar.clear();
    for (CCDistribuida* d : distribuidas)
        if (const char* caixa = CaixaDe(*d); caixa && f.Controle(caixa).Marcado) apagar.insert(d);
    const int distribuidasAntes = cargas.Distribuidas.Count();
    if (cargas.Distribuidas.LiberarSe([&](CEntidade* e) { return apagar.count(e) != 0; }))
        cargas.Distribuidas.Renumerar();
    if (cargas.Distribuidas.Count() != distribuidasAntes && v.JanelaPrincipal &&
        v.JanelaPrincipal->PainelPlanilhaVisivel())
        v.ComandoPlanilha("PLAN_CD");
    v.FinalizarComandoAlterado();
    return 1;
}

// ---------------------------------------------------------------- CPEA and DEL_ESTADO=

int CopiarEstado(CGfx3D& v, const std::string&) {
    CCarregamentos& cargas = Cargas(v);
    // The main window keeps the count below the limit; a typed text must not pass it either.
    if (cargas.NumeroEstados() >= MaximoEstados) {
        v.EscreverMensagem("Não é permitido inserir mais de " + std::to_string(MaximoEstados) + " estados.");
        v.FinalizarComando();
        return 1;
    }
    std::string nome;
    for (int k = 1; k <= cargas.NumeroEstados() + 2; ++k) {
        nome = "Estado" + std::to_string(k);
        if (cargas.BuscarEstado(nome) < 0) break;
    }

    v.SalvarDesfazer();
    const int atual = cargas.GetEstadoAtual();
    const int novo = cargas.AdicionarEstado(nome);
    auto daBarra = DistribuidasPorBarra(cargas.Distribuidas);
    for (const SDistribuida& d : Distribuidas(v, atual))
        CopiarDistribuida(cargas.Distribuidas, d, d.Barra, novo, &daBarra[d.Barra]);
    std::vector<CCConcentrada*> fontes;
    for (CEntidade* e : cargas.Concentradas) {
        auto* c = static_cast<CCConcentrada*>(e);
        if (c->Estado == atual) fontes.push_back(c);
    }
    for (const CCConcentrada* fonte : fontes)
        CopiarNodal(cargas.Concentradas, *fonte, fonte->No, novo);
    v.FinalizarComandoAlterado();
    v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    return 1;
}

int ExcluirEstado(CGfx3D& v, const std::string& texto) {
    // The states after it move up one place, under a plug-in that names them by their places.
    if (v.RecusarTrocaDoModelo()) return 1;
    const long long n = LerInteiroInicial(std::string_view(texto).substr(11));
    CCarregamentos& cargas = Cargas(v);
    if (cargas.NumeroEstados() <= 1) {
        v.EscreverMensagem("Erro: A estrutura não pode ficar sem estados de ações");
        return 1;
    }
    if (n < 0 || n >= cargas.NumeroEstados()) {
        v.EscreverMensagem("Erro: Estado inválido (" + std::to_string(n + 1) + ")");
        return 1;
    }
    const int estado = static_cast<int>(n);
    v.SalvarDesfazer();
    v.EscreverMensagem("Removendo as cargas do " + std::to_string(n + 1) + "º estado (" + cargas.NomeEstado(estado) +
                       ") ... ");
    // The combinations' factors and the temperature state move with their states.
    v.Modelo->ExcluirEstado(estado);
    v.EscreverMensagem("\bOK");
    v.FinalizarComandoAlterado();
    return 1;
}

// ---------------------------------------------------------------- CCN, CdtoCc, Concentrar

int CargasNocionais(CGfx3D& v, const std::string& texto) {
    if (Travado(v)) return 0;
    v.UltimoComando = texto;
    if (v.SelecionarEntidades("Selecione as cargas gravitacionais",
                              EntradaComando::CargasConcentradas | EntradaComando::Nos, 0))
        return 1;
    CCarregamentos& cargas = Cargas(v);
    if (cargas.Concentradas.PrepararEdicao() == 0) {
        v.FinalizarComando();
        return 1;
    }
    double soma = 0;
    for (CEntidade* e : cargas.Concentradas)
        if (e->Selecionado) soma += static_cast<CCConcentrada*>(e)->F[2];
    v.SelecionarTudo(false);
    v.Redesenhar();

    if (v.SelecionarEntidades("Selecione pontos que receberam carga nocional.", EntradaComando::Nos, 0)) return 1;
    Nos(v).PrepararEdicao();
    const std::vector<CPonto*> nos = NosSelecionados(v);
    if (nos.empty()) {
        // The load is shared among the nodes: without one there is nothing to share it with.
        v.EscreverMensagem("Nenhum ponto foi selecionado para receber a carga nocional.");
        v.FinalizarComando();
        return 1;
    }
    std::string direcao;
    if (v.PedirOpcao("Direção das cargas nocionais(<X> Y)", "*X Y", &direcao)) return 1;
    float fator = 0;
    if (v.PedirReal("Fator de redução (exemplo 0.003 ou -0.003)", fator)) return 1;

    const double h = std::fabs(soma) / static_cast<double>(nos.size()) * fator;
    const int componente = plat::IguaisSemCaixa(direcao, "Y") ? 1 : 0;
    v.SalvarDesfazer();
    const int estado = cargas.GetEstadoAtual();
    for (CPonto* no : nos)
        CargaDoNoOuNova(cargas.Concentradas, no, estado).F[componente] = static_cast<float>(h);
    v.FinalizarComandoAlterado();
    return 1;
}

// The fixed roof load of the space-truss bars goes to the third state, which must exist.
int CdtoCc(CGfx3D& v, const std::string&) {
    CCarregamentos& cargas = Cargas(v);
    constexpr int Estado = 2;
    if (cargas.NumeroEstados() <= Estado) {
        v.RecusarComando("CD to CC precisa de ao menos 3 estados de ações: nada foi alterado.");
        v.FinalizarComando();
        return 1;
    }
    v.EscreverMensagem("Executando CD to CC...");
    v.SalvarDesfazer();
    for (CEntidade* e : Barras(v)) {
        auto* b = static_cast<CLinha*>(e);
        if (b->Tipo != TIPO_TRELICA_ESPACIAL || !b->NoInicial || !b->NoFinal) continue;
        const double p = -std::fabs(double(b->NoInicial->X) - b->NoFinal->X) * 0.0231 * 0.5;
        for (CPonto* no : {b->NoInicial, b->NoFinal})
            CargaDoNoOuNova(cargas.Concentradas, no, Estado).F[2] += static_cast<float>(p);
    }
    cargas.Concentradas.Consolidar();
    v.FinalizarComandoAlterado();
    return 1;
}

// Each distributed force also becomes the two end reactions of its bar taken as simply
// supported, acting as the analysis applies the load: along its global axis (gravity is -Z
// with its stored sign), along the bar's local axis turned into global components, and over
// the bar's projection normal to the load for the shapes given per projection. Torsion
// moments give no force.
int Concentrar(CGfx3D& v, const std::string&) {
    CCarregamentos& cargas = Cargas(v);
    // The local axes as the analysis builds them: no roll, half its 0.1 mm axis tolerance.
    const double tolerancia = static_cast<double>(
        ConverterUnidades("", "mm", "", UnidadeParaTexto(UnidadeComprimentoAtual), 0.05L));
    v.SalvarDesfazer();
    for (const SDistribuida& d : Distribuidas(v, -1)) {
        CLinha* b = d.Barra;
        if (!d.DeForca || !b->NoInicial || !b->NoFinal) continue;
        const double delta[3] = {double(b->NoFinal->X) - b->NoInicial->X,
                                 double(b->NoFinal->Y) - b->NoInicial->Y,
                                 double(b->NoFinal->Z) - b->NoInicial->Z};
        const double l = std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
        if (!(l > 0)) continue;
        double direcao[3] = {};
        double comprimento = l;
        if (d.Eixo == EIXO_LOCAL_Y || d.Eixo == EIXO_LOCAL_Z) {
            double eixos[3][3];
            EixosLocais(0, delta[0], delta[1], delta[2], tolerancia, eixos);
            const int k = d.Eixo == EIXO_LOCAL_Y ? 1 : 2;
            for (int i = 0; i < 3; ++i)
                direcao[i] = eixos[k][i];
        } else {
            const int componente = d.Eixo == EIXO_GLOBAL_X ? 0 : d.Eixo == EIXO_GLOBAL_Y ? 1 : 2;
            direcao[componente] = 1;
            if (d.Forma == 2 || d.Forma == 5) {
                // The value is per length of the projection on the plane normal to the load.
                const double ao = delta[componente];
                comprimento = std::sqrt(std::max(0.0, l * l - ao * ao));
            }
        }
        // A load varying from qi to qf: the reactions of the trapezoid, not of qi alone.
        double ri = d.Qi * comprimento * 0.5, rj = ri;
        if (d.Forma > 3) {
            ri = comprimento * (2 * d.Qi + d.Qf) / 6;
            rj = comprimento * (d.Qi + 2 * d.Qf) / 6;
        }
        for (const auto& [no, r] : {std::pair{b->NoInicial, ri}, std::pair{b->NoFinal, rj}}) {
            CCConcentrada& c = CargaDoNoOuNova(cargas.Concentradas, no, d.Estado);
            for (int i = 0; i < 3; ++i)
                // Rounding left in an axis that is zero gives no component.
                if (std::fabs(direcao[i]) > 1e-9) c.F[i] += static_cast<float>(r * direcao[i]);
        }
    }
    // A reaction that cancels a node's load, or is nothing itself (a trapezoid from q to -2q),
    // leaves a load with nothing on it, which reading a saved project drops: it goes now.
    cargas.Concentradas.Consolidar();
    v.FinalizarComandoAlterado();
    return 1;
}

// The page's commands in the order of their tests; "DEL_ESTADO=" is matched on its 11 characters.
struct LinhaCargas {
    const char* Nome;
    AcaoCargas Acao;
    bool Prefixo = false;
};
constexpr LinhaCargas TabelaCargas[] = {
    {"Concentrar", &Concentrar},
    {"CCN", &CargasNocionais},
    {"CdtoCc", &CdtoCc},
    {"COPY_PLANO", &CopiarCargasPlano},
    {"CC", &CargaConcentrada},
    {"ERASE", &ApagarCargas},
    {"CPEA", &CopiarEstado},
    {"DEL_ESTADO=", &ExcluirEstado, true},
    {"CP", &CopiarCargas},
    {"CD", &CargaDistribuida},
};

} // namespace

int CGfx3D::ComandoAcoes(const std::string& texto) {
    if (CursorAmpulheta()) {
        FinalizarComando();
        return 0;
    }
    for (const LinhaCargas& linha : TabelaCargas) {
        const bool casa = linha.Prefixo ? texto.size() >= 11 && plat::IguaisSemCaixa(texto.substr(0, 11), linha.Nome)
                                        : plat::IguaisSemCaixa(texto, linha.Nome);
        if (casa) return linha.Acao(*this, texto);
    }
    return 0;
}
