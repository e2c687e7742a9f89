#include "C_Combinacoes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "C_NativeIO.h"
#include "Numeros.h"

namespace {

constexpr std::int32_t VersaoBlocoCombinacoes = 8;
constexpr std::int32_t VersaoArquivoCmb = 1;
// Block versions from which the temperature state and the flags are stored.
constexpr std::int32_t VersaoComTemperatura = 6;
constexpr std::int32_t VersaoComOpcoes = 7;
// Format versions before this one stored 35 state entries without a count.
constexpr std::int32_t VersaoComNumeroEstados = 33;
constexpr std::int32_t EstadosVersoesAntigas = 35;

// Far more combinations than any model analyses; each costs a whole record in memory however
// little of the file it takes.
constexpr std::int32_t MaximoCombinacoesArquivo = 10000;

// A count of combinations read from a file, before any record is made for them: within the
// limit, and no more than the rest of the file can hold. Every item takes at least two bytes
// in either form (its tag and some of its value); a combination is its name, four items per
// state entry and, in newer blocks, five option items.
bool ContagemPlausivel(const CNativeIn& entrada, std::int32_t n, std::int32_t estados, bool comOpcoes) {
    if (n < 0 || n > MaximoCombinacoesArquivo) return false;
    const std::int64_t itens = 1 + 4 * static_cast<std::int64_t>(std::max(estados, 0)) + (comOpcoes ? 5 : 0);
    return n * itens * 2 <= entrada.BytesRestantes();
}

int EstadosGravaveis(int numeroEstados) {
    return std::clamp(numeroEstados, 0, MaximoEstadosCombinacao);
}

void SalvarEstados(CNativeOut& saida, const S_Combinacao& c, int n) {
    for (int i = 0; i < n; ++i) {
        saida.EscreverByte(c.Ativo[i] ? 1 : 0);
        saida.EscreverDouble(c.Gama[i]);
        saida.EscreverDouble(c.Psi0[i]);
        saida.EscreverDouble(c.Psi12[i]);
    }
}

void SalvarOpcoes(CNativeOut& saida, const S_Combinacao& c) {
    saida.EscreverInt(c.SegundaOrdem ? 1 : 0);
    saida.EscreverInt(c.GeradaSegundaOrdem ? 1 : 0);
    saida.EscreverInt(c.OpcaoAdicional ? 1 : 0);
    saida.EscreverInt(c.Travada);
    saida.EscreverInt(c.ValorAdicional);
}

// State entries from a file: entries beyond the record's places are read and dropped. A
// damaged count ends with the first read that fails. With `naoFinito`, a factor kept that a
// float holds as no finite number ("nan", "inf", 1e39) ends the read too, said there naming its
// line: an imported file would hand the analysis a factor nobody typed.
bool LerEstados(CNativeIn& entrada, S_Combinacao& c, std::int32_t n, std::string* naoFinito = nullptr) {
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint8_t ativo = 0;
        double fatores[3] = {};
        if (!entrada.LerByte(ativo)) return false;
        for (double& f : fatores) {
            if (!entrada.LerDouble(f)) return false;
            if (naoFinito && i < MaximoEstadosCombinacao && !std::isfinite(static_cast<float>(f))) {
                *naoFinito = "Dado inválido na linha " + std::to_string(entrada.LinhaAtual()) +
                             ": Fator que não é um número finito: " + plat::FormatarC("%.18g", f);
                return false;
            }
        }
        const auto [gama, psi0, psi12] = fatores;
        if (i >= MaximoEstadosCombinacao) continue;
        c.Ativo[i] = ativo != 0;
        c.Gama[i] = static_cast<float>(gama);
        c.Psi0[i] = static_cast<float>(psi0);
        c.Psi12[i] = static_cast<float>(psi12);
    }
    return true;
}

bool LerOpcoes(CNativeIn& entrada, S_Combinacao& c) {
    std::int32_t v[5] = {};
    for (auto& x : v)
        if (!entrada.LerInt(x)) return false;
    c.SegundaOrdem = v[0] != 0;
    c.GeradaSegundaOrdem = v[1] != 0;
    c.OpcaoAdicional = v[2] != 0;
    c.Travada = v[3];
    c.ValorAdicional = v[4];
    return true;
}

void ZerarEntrada(S_Combinacao& c, int i) {
    c.Ativo[i] = false;
    c.Gama[i] = c.Psi0[i] = c.Psi12[i] = 0.0f;
}

} // namespace

S_Combinacao* CListaCombinacoes::Adicionar(std::string_view nome) {
    auto c = std::make_unique<S_Combinacao>();
    InicializarCombinacao(*c);
    DefinirNomeCombinacao(*c, nome);
    itens_.push_back(std::move(c));
    return itens_.back().get();
}

std::string CListaCombinacoes::RecusaNome(std::string_view nome) {
    if (nome.find('\0') != std::string_view::npos) return "o nome de combinação tem um caractere nulo";
    if (nome.size() <= MaximoNomeCombinacao) return {};
    return "o nome de combinação \"" + std::string(nome) + "\" tem mais de " + std::to_string(MaximoNomeCombinacao) +
           " caracteres";
}

S_Combinacao* CListaCombinacoes::Combinacao(int posicao) const {
    if (posicao < 0 || posicao >= Count()) return nullptr;
    return itens_[posicao].get();
}

int CListaCombinacoes::NumeroCombinacoes(bool analisado2Ordem) const {
    if (analisado2Ordem) return Count();
    return static_cast<int>(
        std::count_if(itens_.begin(), itens_.end(), [](const auto& c) { return !c->GeradaSegundaOrdem; }));
}

bool CListaCombinacoes::CombinacaoGerada(int posicao, bool analisado2Ordem) const {
    const S_Combinacao* c = Combinacao(posicao);
    return analisado2Ordem && c && c->GeradaSegundaOrdem;
}

bool CListaCombinacoes::Excluir(int posicao) {
    if (posicao < 0 || posicao >= Count()) return false;
    itens_.erase(itens_.begin() + posicao);
    return true;
}

void CListaCombinacoes::Destravar() {
    for (auto& c : itens_)
        c->Travada = 0;
}

void CListaCombinacoes::RemoverEstado(int estado) {
    if (estado < 0 || estado >= MaximoEstadosCombinacao) return;
    const int ultimo = MaximoEstadosCombinacao - 1;
    for (auto& c : itens_) {
        for (int i = estado; i < ultimo; ++i) {
            c->Ativo[i] = c->Ativo[i + 1];
            c->Gama[i] = c->Gama[i + 1];
            c->Psi0[i] = c->Psi0[i + 1];
            c->Psi12[i] = c->Psi12[i + 1];
        }
        ZerarEntrada(*c, ultimo);
    }
}

void CListaCombinacoes::TrocarEstados(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= MaximoEstadosCombinacao || b >= MaximoEstadosCombinacao) return;
    for (auto& c : itens_) {
        std::swap(c->Ativo[a], c->Ativo[b]);
        std::swap(c->Gama[a], c->Gama[b]);
        std::swap(c->Psi0[a], c->Psi0[b]);
        std::swap(c->Psi12[a], c->Psi12[b]);
    }
}

void CListaCombinacoes::Reorganizar(const std::vector<int>& origens) {
    for (auto& c : itens_) {
        const S_Combinacao antes = *c;
        for (int j = 0; j < MaximoEstadosCombinacao; ++j) {
            const int o = j < static_cast<int>(origens.size()) ? origens[static_cast<std::size_t>(j)] : -1;
            if (o < 0 || o >= MaximoEstadosCombinacao) {
                ZerarEntrada(*c, j);
                continue;
            }
            c->Ativo[j] = antes.Ativo[o];
            c->Gama[j] = antes.Gama[o];
            c->Psi0[j] = antes.Psi0[o];
            c->Psi12[j] = antes.Psi12[o];
        }
    }
}

// The project block and the combinations file share one layout under their own name and version.
void CListaCombinacoes::SalvarBloco(CNativeOut& saida, const char* nome, std::int32_t versao,
                                    std::int32_t estadoTemperatura, int numeroEstados) const {
    const int n = EstadosGravaveis(numeroEstados);
    saida.IniciarBloco(nome);
    saida.EscreverInt(versao);
    saida.EscreverInt(Count());
    saida.EscreverInt(estadoTemperatura);
    saida.EscreverInt(n);
    for (const auto& c : itens_) {
        saida.EscreverTexto(NomeCombinacao(*c));
        SalvarEstados(saida, *c, n);
        SalvarOpcoes(saida, *c);
    }
    saida.FinalizarBloco();
}

void CListaCombinacoes::Salvar(CNativeOut& saida, std::int32_t estadoTemperatura, int numeroEstados) const {
    SalvarBloco(saida, "Combinacoes", VersaoBlocoCombinacoes, estadoTemperatura, numeroEstados);
}

bool CListaCombinacoes::Carregar(CNativeIn& entrada, std::int32_t& estadoTemperatura) {
    NomesCortados.clear();
    if (!entrada.LerInicioBloco("Combinacoes")) return false;
    std::int32_t versao = 0, n = 0;
    if (!entrada.LerInt(versao) || !entrada.LerInt(n)) return false;
    estadoTemperatura = -1;
    if (versao >= VersaoComTemperatura && !entrada.LerInt(estadoTemperatura)) return false;
    std::int32_t estados = EstadosVersoesAntigas;
    if (entrada.VersaoArquivo >= VersaoComNumeroEstados && !entrada.LerInt(estados)) return false;
    if (!ContagemPlausivel(entrada, n, estados, versao >= VersaoComOpcoes)) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        std::string nome;
        if (!entrada.LerTexto(nome)) return false;
        if (std::string recusa = RecusaNome(nome); !recusa.empty()) {
            if (versao >= VersaoComOpcoes) return entrada.RecusarDado(recusa);
            NomesCortados.push_back("linha " + std::to_string(entrada.LinhaAtual()) + ": " +
                                    nome.substr(0, nome.find('\0')));
        }
        S_Combinacao* c = Adicionar(nome);
        if (!LerEstados(entrada, *c, estados)) return false;
        if (versao >= VersaoComOpcoes) {
            if (!LerOpcoes(entrada, *c)) return false;
        } else {
            c->SegundaOrdem = false;
            c->GeradaSegundaOrdem = false;
            c->OpcaoAdicional = true;
            c->Travada = 0;
            c->ValorAdicional = 0;
        }
    }
    return entrada.LerFimBloco();
}

bool CListaCombinacoes::GravarArquivo(std::string_view caminho, std::int32_t estadoTemperatura,
                                      int numeroEstados) const {
    CNativeOut saida(caminho, true, false);
    saida.VersaoArquivo = VersaoArquivoCmb;
    SalvarBloco(saida, "COMBINACOES", VersaoArquivoCmb, estadoTemperatura, numeroEstados);
    saida.FinalizarArquivo();
    return saida.Fechar();
}

CListaCombinacoes::LeituraArquivo CListaCombinacoes::LerArquivo(std::string_view caminho, std::string* erro) {
    CNativeIn entrada(caminho);
    if (!entrada.LerInicioBloco("COMBINACOES")) return LeituraArquivo::SemBloco;
    // Read aside first: a file that breaks off must not cost the combinations in the model.
    CListaCombinacoes lidas;
    std::string naoFinito;
    const auto danificada = [&] {
        if (erro)
            *erro = !naoFinito.empty() ? naoFinito
                    : entrada.Erro().empty()
                        ? "Dado inválido na linha " + std::to_string(entrada.LinhaAtual())
                        : entrada.Erro();
        return LeituraArquivo::Danificada;
    };
    std::int32_t formato = 0, n = 0, temperatura = 0, estados = 0;
    if (!entrada.LerInt(formato) || !entrada.LerInt(n) || !entrada.LerInt(temperatura) ||
        !entrada.LerInt(estados) || !ContagemPlausivel(entrada, n, estados, true))
        return danificada();
    for (std::int32_t i = 0; i < n; ++i) {
        S_Combinacao* c = lidas.Adicionar("");
        std::string nome;
        if (!entrada.LerTexto(nome)) return danificada();
        if (std::string recusa = RecusaNome(nome); !recusa.empty()) {
            entrada.RecusarDado(recusa);
            return danificada();
        }
        DefinirNomeCombinacao(*c, nome);
        if (!LerEstados(entrada, *c, estados, &naoFinito) || !LerOpcoes(entrada, *c)) return danificada();
    }
    itens_ = std::move(lidas.itens_);
    return LeituraArquivo::Lida;
}
