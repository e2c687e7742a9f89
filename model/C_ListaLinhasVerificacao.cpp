// Whole-list checks of the bar list and the update of the bars' design records: the
// structure check run before every analysis, the minimum-length check, the matching of
// bars between parallel planes used by the property-copy commands, and the design-length
// update from the unbraced lengths and moment coefficients the analysis link computes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "C_ListaCDistribuidas.h"
#include "C_ListaLinhas.h"
#include "C_Math.h"
#include "FormatarValor.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

// The current length unit as the host knows it; the process-wide one without a host.
std::int16_t UnidadeComprimento(const OperacaoHost& operacao) {
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(operacao, comprimento, forca);
    return static_cast<std::int16_t>(comprimento);
}

// A length given in centimetres, in the unit `unidade`.
double CentimetrosPara(double valor, std::int16_t unidade) {
    return static_cast<double>(ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, unidade, valor));
}

std::string Numero(int n) {
    return std::to_string(n);
}

// Space-truss and cable bars: both pinned at their ends.
bool Articulada(const CLinha& b) {
    return b.Tipo == 3 || b.Tipo == 9;
}

// ---------------------------------------------------------------------------------------
// Design records. The unbraced lengths sit at +4, +8 and +12 (first, second, third) and
// Lb at +16; the record's profile count is the int32 at +172.

bool SemPerfil(const S_DadosDimensionamento& d) {
    return d.MascaraRazoes < 1 && ::strnlen(d.Perfil, sizeof d.Perfil) < 3;
}

// Reset of the design settings of a record without profile: the two steel limits back to
// 250 and 400, the six resistances cleared.
void RedefinirDimensionamento(S_DadosDimensionamento& d) {
    d.ValorAco1 = 250.0f;
    d.ValorAco2 = 400.0f;
    d.ResNMax = d.ResNMin = d.ResVy = d.ResVz = d.ResMy = d.ResMz = 0.0f;
}

struct Comprimentos {
    float Primeiro, Segundo, Terceiro, Lb;
};

// The computed lengths in the record's axes: the bar's Z length (second) and Y length
// (third) go to the section's.
Comprimentos Calculados(const CLinha& b, bool girado) {
    Comprimentos c{static_cast<float>(b.CompDestravado1), static_cast<float>(b.CompDestravado2),
                   static_cast<float>(b.CompDestravado3), static_cast<float>(b.CompDestravadoLb)};
    ParaEixosDaSecao(girado, c.Terceiro, c.Segundo);
    return c;
}

void GravarComprimentos(S_DadosDimensionamento& d, const Comprimentos& c) {
    d.DestravadoLateral = c.Primeiro;
    d.DestravadoZ = c.Segundo;
    d.DestravadoY = c.Terceiro;
}

bool FaltaComprimento(const S_DadosDimensionamento& d) {
    return !(d.DestravadoLateral > 0) || !(d.DestravadoZ > 0) || !(d.DestravadoY > 0);
}

// A cable is designed for tension only: nominal lengths of 1 cm and coefficients 1.
void ValoresCabo(S_DadosDimensionamento& d, float umCentimetro) {
    d.ComprimentoMembro = umCentimetro;
    d.DestravadoLateral = d.DestravadoZ = d.DestravadoY = umCentimetro;
    d.Cb = d.Cmy = d.Cmz = 1.0f;
}

struct Coeficientes {
    float Cb, Cmy, Cmz;
};

// The computed coefficients in the record's axes, as the lengths: a turned section bends
// about its major axis in the bar's y plane, so that plane's Cm goes with the major axis.
Coeficientes CoeficientesCalculados(const CLinha& b, bool girado) {
    Coeficientes c{static_cast<float>(b.CbCalculado), static_cast<float>(b.CmyCalculado),
                   static_cast<float>(b.CmzCalculado)};
    ParaEixosDaSecao(girado, c.Cmy, c.Cmz);
    return c;
}

void GravarCoeficientes(S_DadosDimensionamento& d, const Coeficientes& c) {
    d.Cb = c.Cb;
    d.Cmy = c.Cmy;
    d.Cmz = c.Cmz;
}

bool Perguntar(const std::string& texto) {
    return plat::Ui().CaixaMensagem(texto, plat::TituloAplicacao(), plat::BotoesMsg::YesNo,
                                    plat::IconeMsg::Pergunta) == plat::IDYES;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Structure check

bool CListaLinhas::VerificarConsistencia(const EscritorMensagem& mensagem) {
    if (Vazia()) {
        EscreverMensagem(mensagem, "A estrutura não possui barras");
        return false;
    }

    // Truss-like bars (pinned ends) and grid bars (a plane model) cannot share one analysis.
    bool trelica = false, grelha = false;
    for (CEntidade* e : itens_) {
        const auto* b = static_cast<const CLinha*>(e);
        trelica |= Articulada(*b);
        grelha |= b->Tipo == 2;
        if (trelica && grelha) {
            EscreverMensagem(mensagem, "Não é possível usar barras do tipo Treliça Espacial e Grelha "
                                       "simultaneamente na estrutura.");
            return false;
        }
    }

    bool ok = true;
    Renumerar();

    // Zero-length bars are a drawing slip, not a fault of the structure: they go.
    const int excluidas = LiberarSe([&](CEntidade* e) {
        auto* b = static_cast<CLinha*>(e);
        if (b->NoInicial != b->NoFinal) return false;
        EscreverMensagem(mensagem, "A barra " + Numero(b->Numero + 1) +
                                       " possui o nó inicial igual ao nó final e será apagada.");
        return true;
    });
    // Nothing may keep pointing at a freed bar.
    if (excluidas && Distribuidas) Distribuidas->RemoverOrfas();
    if (Vazia()) {
        EscreverMensagem(mensagem, "A estrutura não possui barras");
        return false;
    }

    // Overlapping bars: grouped by their unordered pair of nodes, reported pair by pair in the
    // order of the earlier bar, then the later one.
    {
        std::unordered_map<ParNos, std::vector<const CLinha*>, EspalharParNos> grupos;
        for (CEntidade* e : itens_) {
            const auto* l = static_cast<const CLinha*>(e);
            grupos[ParDeNos(l->NoInicial, l->NoFinal)].push_back(l);
        }
        std::vector<std::pair<int, int>> pares;
        for (const auto& [nos, barras] : grupos) {
            for (std::size_t i = 0; i < barras.size(); ++i)
                for (std::size_t j = i + 1; j < barras.size(); ++j)
                    pares.emplace_back(barras[i]->Numero, barras[j]->Numero);
        }
        std::sort(pares.begin(), pares.end());
        for (const auto& [a, b] : pares) {
            EscreverMensagem(mensagem,
                             "As barras " + Numero(a + 1) + " e " + Numero(b + 1) + " estão sobrepostas");
            ok = false;
        }
    }

    for (CEntidade* e : itens_)
        static_cast<CLinha*>(e)->CorrigirPropriedades();

    // Connectivity: the bars reached from the first bar through shared nodes. Selecionado
    // serves as the "not reached" mark of bars and nodes.
    {
        std::unordered_map<CPonto*, std::vector<CLinha*>> barrasDoNo;
        for (CEntidade* e : itens_) {
            auto* b = static_cast<CLinha*>(e);
            b->Selecionado = true;
            if (b->NoInicial) barrasDoNo[b->NoInicial].push_back(b);
            if (b->NoFinal && b->NoFinal != b->NoInicial) barrasDoNo[b->NoFinal].push_back(b);
        }
        if (Pontos) Pontos->DefinirSelecao(true);
        for (auto& [no, barras] : barrasDoNo)
            no->Selecionado = true;

        std::vector<CPonto*> pendentes;
        auto alcancar = [&](CLinha* b) {
            b->Selecionado = false;
            for (CPonto* no : {b->NoInicial, b->NoFinal}) {
                if (no && no->Selecionado) {
                    no->Selecionado = false;
                    pendentes.push_back(no);
                }
            }
        };
        alcancar(Barra(0));
        while (!pendentes.empty()) {
            CPonto* no = pendentes.back();
            pendentes.pop_back();
            for (CLinha* b : barrasDoNo[no])
                if (b->Selecionado) alcancar(b);
        }
        const bool separada =
            std::any_of(itens_.begin(), itens_.end(), [](const CEntidade* e) { return e->Selecionado; });
        if (separada) {
            EscreverMensagem(mensagem,
                             "O projeto apresenta mais de uma estrutura, ou existem agrupamentos de "
                             "barras não conectados à estrutura principal.");
            ok = false;
        }
    }

    DefinirSelecao(false);
    if (Pontos) Pontos->DefinirSelecao(false);
    // The messages named the bars as numbered before the deletions; positions and Numero
    // agree again from here on.
    if (excluidas) Renumerar();
    return ok;
}

// ---------------------------------------------------------------------------------------
// Minimum length

bool CListaLinhas::VerificarComprimentoMinimo(double minimo, bool relatar, bool selecionar) {
    const std::int16_t unidade = UnidadeComprimento(Operacao);
    bool ok = true;
    for (int i = 0; i < Count(); ++i) {
        CLinha* b = Barra(i);
        const float comprimento = b->Comprimento();
        if (comprimento > minimo) continue;
        ok = false;
        if (relatar) {
            std::string texto = "A barra " + Numero(i + 1) + " é muito pequena: L = +" +
                                FormatarValor(comprimento) + " " + UnidadeParaTexto(unidade);
            Operacao.Executar(0, OP_MENSAGEM, texto.data());
        }
        if (selecionar) b->Selecionado = true;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// Matching bars between parallel planes

bool CListaLinhas::AssociarBarrasCoincidentes(const std::vector<CLinha*>& referencia,
                                              const std::vector<std::vector<CLinha*>>& cadeias) {
    const double tol = CentimetrosPara(0.05, UnidadeComprimento(Operacao));
    Renumerar();
    for (CEntidade* e : itens_)
        e->Aux = -1;

    auto temNos = [](const CLinha* b) { return b && b->NoInicial && b->NoFinal; };

    std::optional<S_Plano> plano;
    for (std::size_t k = 0; !plano && k + 1 < referencia.size(); ++k) {
        const CLinha* a = referencia[k];
        const CLinha* b = referencia[k + 1];
        if (!temNos(a) || !temNos(b)) continue;
        plano = PlanoPor4Pontos(tol, a->NoInicial->X, a->NoInicial->Y, a->NoInicial->Z, a->NoFinal->X,
                                a->NoFinal->Y, a->NoFinal->Z, b->NoInicial->X, b->NoInicial->Y,
                                b->NoInicial->Z, b->NoFinal->X, b->NoFinal->Y, b->NoFinal->Z);
    }
    if (!plano) return false;

    struct Pontos3 {
        double p[3][3]; // start, end, midpoint
    };
    auto pontos = [](const CLinha* b) {
        const CPonto& i = *b->NoInicial;
        const CPonto& f = *b->NoFinal;
        return Pontos3{{{i.X, i.Y, i.Z},
                        {f.X, f.Y, f.Z},
                        {(double(i.X) + f.X) / 2, (double(i.Y) + f.Y) / 2, (double(i.Z) + f.Z) / 2}}};
    };
    auto distancia = [](const double* a, const double* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    };

    bool associou = false;
    for (const std::vector<CLinha*>& cadeia : cadeias) {
        if (cadeia.empty() || !temNos(cadeia.front())) continue;
        const CPonto& origem = *cadeia.front()->NoInicial;
        const double d = DistanciaPontoPlano(*plano, origem.X, origem.Y, origem.Z);
        for (const CLinha* r : referencia) {
            if (!temNos(r)) continue;
            const Pontos3 pr = pontos(r);
            for (CLinha* s : cadeia) {
                if (!temNos(s)) continue;
                const Pontos3 ps = pontos(s);
                bool coincide = true;
                for (int k = 0; k < 3 && coincide; ++k)
                    coincide = std::fabs(distancia(pr.p[k], ps.p[k]) - d) <= tol;
                if (coincide) {
                    s->Aux = r->Numero;
                    associou = true;
                    break;
                }
            }
        }
    }
    return associou;
}

// ---------------------------------------------------------------------------------------
// Design-length update

void CListaLinhas::AtualizarFlambagem(bool apenasSelecionadas, bool atualizarComprimentos) {
    const std::int16_t unidade = UnidadeComprimento(Operacao);
    const float tolerancia = static_cast<float>(CentimetrosPara(3.0, unidade));
    const float umCentimetro = static_cast<float>(CentimetrosPara(1.0, unidade));

    std::vector<std::pair<int, CLinha*>> consideradas;
    for (int i = 0; i < Count(); ++i) {
        CLinha* b = Barra(i);
        if (!apenasSelecionadas || b->Selecionado) consideradas.emplace_back(i, b);
    }
    auto girado = [this](CLinha* b) { return PerfilGirado(OrientacaoPerfil, b->Dimensionamento.get()); };

    if (atualizarComprimentos) {
        std::string pergunta1 = "Atualizar comprimentos de flambagem e travamentos?";
        if (std::any_of(consideradas.begin(), consideradas.end(),
                        [](const auto& c) { return c.second->Tipo == 8; }))
            pergunta1 +=
                "\n\nAtenção: as vigas de aço perderão seus comprimentos Lb declarados no modelador de "
                "prédios.";

        bool perguntou = false, sim = false;
        for (const auto& [posicao, b] : consideradas) {
            S_DadosDimensionamento& d = *b->Dimensionamento;
            d.NumeroBarra = posicao + 1;
            if (SemPerfil(d)) RedefinirDimensionamento(d);
            if (b->Tipo == 9) {
                ValoresCabo(d, umCentimetro);
                continue;
            }
            const Comprimentos c = Calculados(*b, girado(b));
            // Missing values are filled whatever the user answers; they take the computed
            // lengths in the record's order, as every later fill does.
            if (!(d.ComprimentoMembro > 0)) d.ComprimentoMembro = c.Lb;
            if (FaltaComprimento(d)) GravarComprimentos(d, c);
            if (!perguntou) {
                const bool difere = !DentroDaTolerancia(d.ComprimentoMembro, c.Lb, tolerancia) ||
                                    !DentroDaTolerancia(d.DestravadoLateral, c.Primeiro, tolerancia) ||
                                    !DentroDaTolerancia(d.DestravadoZ, c.Segundo, tolerancia) ||
                                    !DentroDaTolerancia(d.DestravadoY, c.Terceiro, tolerancia);
                if (difere) {
                    perguntou = true;
                    sim = Perguntar(pergunta1);
                }
            }
            if (sim) {
                d.ComprimentoMembro = c.Lb;
                GravarComprimentos(d, c);
            }
        }

        perguntou = sim = false;
        for (const auto& [posicao, b] : consideradas) {
            S_DadosDimensionamento& d = *b->Dimensionamento;
            if (SemPerfil(d)) {
                d.Cb = d.Cmy = d.Cmz = 1.0f;
                continue;
            }
            if (b->Tipo == 9) continue;
            const Coeficientes c = CoeficientesCalculados(*b, girado(b));
            if (d.Cb > 0 && d.Cmy > 0 && d.Cmz > 0) {
                if (!perguntou && (std::fabs(d.Cb - c.Cb) > 0.01 || std::fabs(d.Cmy - c.Cmy) > 0.01 ||
                                   std::fabs(d.Cmz - c.Cmz) > 0.01)) {
                    perguntou = true;
                    sim = Perguntar("Atualizar coeficientes Cb, Cmy e Cmz?");
                }
                if (sim) GravarCoeficientes(d, c);
            } else {
                GravarCoeficientes(d, c);
            }
        }
    }

    for (const auto& [posicao, b] : consideradas) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.NumeroBarra = posicao + 1;
        const bool semPerfil = SemPerfil(d);
        if (semPerfil) {
            RedefinirDimensionamento(d);
            if (b->Tipo == 9) ValoresCabo(d, umCentimetro);
        }
        const Comprimentos c = Calculados(*b, girado(b));
        if (FaltaComprimento(d)) GravarComprimentos(d, c);
        if (!(d.ComprimentoMembro > 0)) d.ComprimentoMembro = c.Lb;
        if (semPerfil)
            d.Cb = d.Cmy = d.Cmz = 1.0f;
        else if (d.Cb < 0 || d.Cmy < 0 || d.Cmz < 0)
            GravarCoeficientes(d, CoeficientesCalculados(*b, girado(b)));
    }
}
