// The member design run: the bars to design, their unbraced lengths, moment coefficients and
// per-combination forces, handed as one chain to the profiles library.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "BibliotecaPerfis.h"
#include "C_Modelo.h"
#include "C_ModeloResultados.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

constexpr int TipoTrelica = 3, TipoConcreto = 7, TipoCabo = 9, TipoDiafragma = 10;

// Section values are compared relative to their size: float values converted between units
// differ in their last bits, which is no change of section.
bool SecaoDifere(float antes, float depois) {
    const float escala = std::max(std::fabs(antes), std::fabs(depois));
    return std::fabs(depois - antes) > 1e-5f * escala;
}

// The four section values of a record, in the order they are converted.
float* Secao(S_DadosDimensionamento& d, int k) {
    float* v[4] = {&d.Area, &d.Ix, &d.Iy, &d.Iz};
    return v[k];
}

// The record's section values between the model's length unit and cm (powers 2 and 4).
void ConverterSecao(S_DadosDimensionamento& d, bool paraCm) {
    const std::string modelo = UnidadeParaTexto(UnidadeComprimentoAtual);
    for (int k = 0; k < 4; ++k) {
        const std::string potencia = k == 0 ? "2" : "4";
        const std::string de = paraCm ? modelo + potencia : "cm" + potencia;
        const std::string para = paraCm ? "cm" + potencia : modelo + potencia;
        float& v = *Secao(d, k);
        v = static_cast<float>(ConverterUnidades("", de, "", para, v));
    }
}

// Unit vector of a bar, start to end; false for a bar without length.
bool Direcao(const CLinha& b, double u[3]) {
    if (!b.NoInicial || !b.NoFinal) return false;
    u[0] = b.NoFinal->X - b.NoInicial->X;
    u[1] = b.NoFinal->Y - b.NoInicial->Y;
    u[2] = b.NoFinal->Z - b.NoInicial->Z;
    const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (!(l > 0)) return false;
    for (int k = 0; k < 3; ++k)
        u[k] /= l;
    return true;
}

// A force that has a part across the member (more than 0.1% of it).
bool Transversal(const double f[3], const double u[3]) {
    const double ax = f[0] * u[0] + f[1] * u[1] + f[2] * u[2];
    const double total = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
    const double transversal = total - ax * ax;
    return total > 0 && transversal > 1e-6 * total;
}

// Loads between the member's ends in any state: a force along the bars across them, or a
// nodal force across them at a node inside the member. Such a member takes Cm = 1.0 (its
// moment is no longer the linear one between end moments).
bool CargaTransversal(const CModelo& m, const ListaBarras& cadeia) {
    double u[3];
    if (cadeia.empty() || !Direcao(*cadeia.front(), u)) return false;
    for (const CEntidade* e : m.Carregamentos.Distribuidas) {
        const auto* c = static_cast<const CCDistribuida*>(e);
        if (!c->DeForca || (c->Qi == 0 && c->Qf == 0)) continue;
        if (std::find(cadeia.begin(), cadeia.end(), c->Barra) == cadeia.end()) continue;
        if (c->Eixo == EIXO_LOCAL_Y || c->Eixo == EIXO_LOCAL_Z) return true;
        double f[3] = {};
        if (c->Eixo == EIXO_GLOBAL_X) f[0] = 1;
        else if (c->Eixo == EIXO_GLOBAL_Y) f[1] = 1;
        else f[2] = 1; // global Z and gravity
        if (Transversal(f, u)) return true;
    }
    for (const CEntidade* e : m.Carregamentos.Concentradas) {
        const auto* c = static_cast<const CCConcentrada*>(e);
        if (!c->No) continue;
        int barras = 0;
        for (const CLinha* b : cadeia)
            barras += (b->NoInicial == c->No) + (b->NoFinal == c->No);
        if (barras < 2) continue; // an end of the member
        const double f[3] = {c->F[0], c->F[1], c->F[2]};
        if (Transversal(f, u)) return true;
    }
    return false;
}

// A member end that nothing holds: no other bar there, no restraint and no spring. A member
// with such an end is a cantilever.
bool PontaLivre(const CTravamentos& t, const CPonto* no) {
    if (!no) return false;
    if (no->Numero < 0 || no->Numero >= static_cast<int>(t.BarrasPorNo.size())) return false;
    if (t.BarrasPorNo[no->Numero].size() != 1) return false;
    for (int k = 0; k < 6; ++k)
        if (no->Restricoes[k] != 0 || no->Molas[k] != 0) return false;
    return true;
}

bool Balanco(const CTravamentos& t, const ListaBarras& cadeia) {
    for (const CLinha* b : cadeia)
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            int n = 0;
            for (const CLinha* o : cadeia)
                n += (o->NoInicial == no) + (o->NoFinal == no);
            if (n == 1 && PontaLivre(t, no)) return true;
        }
    return false;
}

// Cb of NBR 8800 5.4.2.3 from the moments about one axis at a quarter, half, three quarters
// of the unbraced length and the largest one: 12.5 Mmax / (2.5 Mmax + 3 MA + 4 MB + 3 MC),
// at most 3.0; 1.0 without moments.
float CoeficienteCb(const float m[4]) {
    const float d = 2.5f * std::fabs(m[3]) + 3.0f * std::fabs(m[0]) + 4.0f * std::fabs(m[1]) + 3.0f * std::fabs(m[2]);
    const float cb = std::fabs(d) >= 0.00001f ? 12.5f * std::fabs(m[3]) / d : 1.0f;
    return std::min(cb, 3.0f);
}

// Cm of NBR 8800 Annex D from the end moments (M2 the larger, M1 signed against it): 0.6 when
// one end has no moment.
float CoeficienteCm(const float e[2]) {
    if (std::fabs(e[0]) < 0.00001f || std::fabs(e[1]) < 0.00001f) return 0.6f;
    return std::fabs(CTravamentos::CoeficienteMomento(e[1], e[0]));
}

} // namespace

void CModelo::NotarAnalise() {
    // With no design to date nothing can be out of date: the result files are summed up only
    // when the first design reads them (Dimensionar), so an analysis alone never pays for it.
    bool algumaDimensionada = false;
    for (const CEntidade* e : Geometria.Barras)
        if (ListadaNoDimensionamento(*static_cast<const CLinha*>(e))) {
            algumaDimensionada = true;
            break;
        }
    if (!algumaDimensionada) {
        ++GeracaoEsforcos;
        ResumoConhecido = false;
        return;
    }
    const std::uint64_t resumo = CModeloResultados(*this, Travamentos.BaseResultados()).ResumoEsforcosDimensionamento();
    if (ResumoConhecido && GeracaoEsforcos > 0 && resumo == ResumoEsforcos) return;
    ++GeracaoEsforcos;
    ResumoEsforcos = resumo;
    ResumoConhecido = true;
}

int CModelo::Dimensionar(int modo) {
    if (!ModuloPerfis.Carregada()) return -3;
    auto setVar = reinterpret_cast<FuncaoBwSetVar>(ModuloPerfis.Simbolo(NomeBwSetVar));
    if (!setVar) return -4;
    auto dimensionar = reinterpret_cast<FuncaoBwDimensionar>(ModuloPerfis.Simbolo(NomeBwDimensionar));
    if (!dimensionar) return -5;
    auto getVar = reinterpret_cast<FuncaoBwGetVar>(ModuloPerfis.Simbolo(NomeBwGetVar));
    if (!getVar) return -6;

    CListaLinhas& barras = Geometria.Barras;
    const int n = NumeroCombinacoes();

    for (int i = 0; i < barras.Count(); ++i) {
        CLinha* b = barras.Barra(i);
        if (b->Tipo == TipoDiafragma) {
            b->Selecionado = false;
            continue;
        }
        AplicarPerfilPadrao(*b);
        if (modo == 5) {
            b->Selecionado = b->Selecionado && b->Tipo != TipoConcreto && b->IdVigaMista < 0;
            if (strnlen(b->Dimensionamento->Perfil, sizeof b->Dimensionamento->Perfil) < 5) b->Selecionado = false;
        } else if (b->Selecionado && b->Tipo == TipoConcreto) {
            plat::Ui().MostrarMensagem(std::string("Esta ação não é válida para elementos do tipo ") +
                                       "Elemento de Concreto");
            return 0;
        }
    }

    std::vector<CLinha*> registros; // R: the bars whose records go to the library
    if (modo == 4) {
        for (int i = 0; i < barras.Count(); ++i)
            if (barras.Barra(i)->Selecionado) registros.push_back(barras.Barra(i));
    } else {
        // Chains follow the bars at each node and the end bracing of the geometry as it is now.
        Travamentos.ReconstruirAdjacencia();
        Travamentos.CalcularTravamentos();
        Travamentos.CalcularComprimentosDestravados(true);
        CModeloResultados resultados(*this, Travamentos.BaseResultados());
        resultados.LerDiagramasCombinacoes(DiagramasTipo4, n, S_Diagrama::Torcao);
        resultados.LerDiagramasCombinacoes(DiagramasTipo5, n, S_Diagrama::MomentoY);
        resultados.LerDiagramasCombinacoes(DiagramasTipo6, n, S_Diagrama::MomentoZ);
        for (int i = 0; i < barras.Count(); ++i)
            barras.Barra(i)->Aux = 0;

        ListaBarras cadeia;
        for (int i = 0; i < barras.Count(); ++i) {
            CLinha* b = barras.Barra(i);
            if (!b->Selecionado || b->Aux >= 1) continue;
            if (b->Tipo == TipoCabo) {
                b->CbCalculado = b->CmyCalculado = b->CmzCalculado = 1.0;
            } else if (b->Tipo == TipoTrelica) {
                b->CompDestravadoLb = b->CompDestravado1 = b->Comprimento();
                b->CbCalculado = b->CmyCalculado = b->CmzCalculado = 1.0;
            } else {
                Travamentos.TrechoDestravado(b, cadeia, true, true, true, true);
                const float comprimento = CTravamentos::SomaComprimentos(cadeia);
                b->CompDestravadoLb = b->CompDestravado1 = comprimento;
                CGeometria::OrdenarCadeia(cadeia);
                float qy[4], qz[4], ey[2] = {}, ez[2] = {};
                CTravamentos::ValoresTrecho(cadeia, DiagramasTipo5, qy, ey, n);
                CTravamentos::ValoresTrecho(cadeia, DiagramasTipo6, qz, ez, n);
                // Lateral-torsional buckling goes with bending about the stronger axis: its Cb
                // comes from the moments about that axis alone. A cantilever takes 1.0. The
                // library tells where it puts the strong axis (a new bar's equal values say
                // nothing); without its entry, the larger value does.
                S_DadosDimensionamento& d = *b->Dimensionamento;
                const FuncaoBwOrientacao orientacao = barras.OrientacaoPerfil;
                const bool forteEmY = orientacao ? PerfilGirado(orientacao, &d) : std::fabs(d.Iy) > std::fabs(d.Iz);
                const float* forte = forteEmY ? qy : qz;
                b->CbCalculado = Balanco(Travamentos, cadeia) ? 1.0 : CoeficienteCb(forte);
                if (CargaTransversal(*this, cadeia)) {
                    b->CmyCalculado = b->CmzCalculado = 1.0;
                } else {
                    b->CmyCalculado = CoeficienteCm(ey);
                    b->CmzCalculado = CoeficienteCm(ez);
                }
                for (CLinha* o : cadeia) {
                    if (o == b || o->Aux >= 1 || !o->Selecionado || o->Tipo == TipoCabo) continue;
                    o->CompDestravadoLb = b->CompDestravadoLb;
                    o->CompDestravado1 = b->CompDestravado1;
                    o->CbCalculado = b->CbCalculado;
                    o->CmyCalculado = b->CmyCalculado;
                    o->CmzCalculado = b->CmzCalculado;
                    o->Aux = 1;
                }
            }
            b->Aux = 1;
        }
        barras.AtualizarFlambagem(true, modo == 2 || modo == 5);

        for (int i = 0; i < barras.Count(); ++i) {
            CLinha* b = barras.Barra(i);
            if (!b->Selecionado) continue;
            // New entries start zeroed: the library owns the bytes after the six values.
            b->EsforcosCombinacoes.resize(static_cast<std::size_t>(std::max(n, 0)));
            if (Combinacoes.Count() > 0) registros.push_back(b);
        }
        resultados.LerEsforcosDimensionamento(true);
        if (!ResumoConhecido) {
            ResumoEsforcos = resultados.ResumoEsforcosDimensionamento();
            ResumoConhecido = true;
        }
        for (CLinha* b : registros)
            b->GeracaoEsforcosDimensionamento = GeracaoEsforcos;
        LimparDiagramasCombinacoes(DiagramasTipo4);
        LimparDiagramasCombinacoes(DiagramasTipo5);
        LimparDiagramasCombinacoes(DiagramasTipo6);

        for (CLinha* b : registros) {
            if ((b->Tipo != TipoTrelica && b->Tipo != TipoCabo) || b->EsforcosCombinacoes.empty()) continue;
            S_DadosDimensionamento& d = *b->Dimensionamento;
            S_EsforcosCombinacao e{};
            e.NMax = d.SolNMax;
            e.NMin = d.SolNMin;
            b->EsforcosCombinacoes.assign(1, e);
            d.SolVy = d.SolVz = d.SolMy = d.SolMz = 0.0f;
        }
    }
    if (registros.empty()) return 0;

    // The chain the library walks: copies of the records, each with its bar's entries.
    std::vector<S_ElementoCadeiaDimensionamento> cadeia(registros.size());
    std::vector<float> antes(registros.size() * 4);
    // The forces went in in the section's axes (the reader exchanged them for a turned
    // section), and the resistances come back in them: both return to the bar's axes, where
    // the analysis, the diagrams and the report name them. Pre-design reads no forces.
    std::vector<char> girados(registros.size(), 0);
    for (std::size_t i = 0; i < registros.size(); ++i) {
        S_ElementoCadeiaDimensionamento& e = cadeia[i];
        CLinha* b = registros[i];
        if (modo != 4) girados[i] = PerfilGirado(barras.OrientacaoPerfil, b->Dimensionamento.get()) ? 1 : 0;
        e.Dados = *b->Dimensionamento;
        e.Dados.ProximoRegistro = e.Dados.Esforcos = 0;
        ConverterSecao(e.Dados, true);
        for (int k = 0; k < 4; ++k)
            antes[i * 4 + k] = *Secao(e.Dados, k);
        e.Proximo = i + 1 < cadeia.size() ? &cadeia[i + 1] : nullptr;
        e.Esforcos = b->EsforcosCombinacoes.empty() ? nullptr : b->EsforcosCombinacoes.data();
        e.NumeroEsforcos = static_cast<int>(b->EsforcosCombinacoes.size());
    }

    int resultado = 0, alterado = 0;
    try {
        setVar(0, 1, 0.0, 0);
        setVar(1, 0, Opcoes.RazaoMaximaAutoDim, 0);
        setVar(13, 0, 0.0, 0);
        setVar(10, 0, 0.0, 0);
        resultado = 1;
        unsigned char saidas[4] = {};
        dimensionar(modo, nullptr, &cadeia.front().Dados, UnidadeComprimentoAtual, UnidadeForcaAtual, 1.0f, 1.0f,
                    &saidas[0], &saidas[1], &saidas[2], &saidas[3]);
        int valor = 0;
        getVar(12, &valor, 0, 0);
        for (std::size_t i = 0; i < cadeia.size() && !alterado; ++i)
            for (int k = 0; k < 4; ++k)
                if (SecaoDifere(antes[i * 4 + k], *Secao(cadeia[i].Dados, k))) alterado = 1;
    } catch (...) {
        plat::Ui().MostrarMensagem("Problema encontrado durante o dimensionamento, confira os dados de cada barra "
                                   "antes de voltar a dimensionar.");
    }

    for (std::size_t i = 0; i < registros.size(); ++i) {
        S_DadosDimensionamento& d = cadeia[i].Dados;
        ConverterSecao(d, false);
        d.ProximoRegistro = d.Esforcos = 0;
        ParaEixosDaSecao(girados[i] != 0, d.SolMy, d.SolMz);
        ParaEixosDaSecao(girados[i] != 0, d.SolVy, d.SolVz);
        ParaEixosDaSecao(girados[i] != 0, d.ResMy, d.ResMz);
        ParaEixosDaSecao(girados[i] != 0, d.ResVy, d.ResVz);
        // A bar without length has no ratio to show, whatever the library answered.
        if (!(registros[i]->Comprimento() > 0)) d.MascaraRazoes = 0;
        *registros[i]->Dimensionamento = d;
    }
    return resultado + alterado;
}
