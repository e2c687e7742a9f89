// The model's side of the connections: the link to the connection-design library, the
// computation through the exchange file, the profile-role check and copying a connection to
// other nodes.
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "BibliotecaLigacoes.h"
#include "C_Ligacao.h"
#include "C_ListaLigacoes.h"
#include "C_Modelo.h"
#include "C_ModeloResultados.h"
#include "ConexoesGeometria.h"
#include "ContextoGlobal.h"
#include "Arquivos.h"
#include "Sistema.h"
#include "U_unidades.h"
#include "Texto.h"
#include "Ui.h"

using namespace BibliotecaLigacoes;

namespace {

// Takes degrees, so the tolerances in CopiarLigacao can be read as angles: 5 gives about 0.087 and
// 25 about 0.423.
double SenGraus(double graus) {
    return std::sin(graus * std::numbers::pi / 180.0);
}

// Callback that VerificarPerfis hands to the library along with a text list as the context. A null
// context or line is ignored.
void AdicionarLinha(void* contexto, const char* linha) {
    if (contexto && linha) static_cast<plat::ListaTextos*>(contexto)->Add(linha);
}

// The folder part of the registry's program path, ending with its separator; "" when the
// path holds none.
std::string PastaDoCaminho(const std::string& caminho) {
    // Either separator counts and the last one is kept: "C:\a\b.exe" gives "C:\a\".
    const std::size_t p = caminho.find_last_of("\\/");
    return p == std::string::npos ? std::string() : caminho.substr(0, p + 1);
}

// Roles of the profile check, by slot.
std::string Papel(const CLigacao& l, int slot) {
    // The role is later searched for in the library's list of names, and "-" means that the bar in
    // this slot is not checked.
    const int n = l.NumeroBarras();
    const int v = l.Registro.Variante;
    // Uses `iguais` when the connection has exactly as many bars as that list has roles, otherwise
    // `mais`. A slot past the end of the chosen list gives "-".
    const auto porPosicao = [&](std::initializer_list<const char*> iguais, std::initializer_list<const char*> mais) {
        const auto& lista = n == static_cast<int>(iguais.size()) ? iguais : mais;
        return slot < static_cast<int>(lista.size()) ? std::string(*(lista.begin() + slot)) : std::string("-");
    };
    switch (l.Registro.Tipo) {
    case 2: {
        // s is the bar count when BANZO is a single bar. With any other count the longer list
        // applies, where slots 0 and 1 are both BANZO and the other roles move up by one: in
        // variant 0, DIAG1 is slot 1 of three bars but slot 2 of four.
        const int s = v < 3 ? 3 : v == 3 ? 4 : 2;
        if (v >= 0 && v <= 2)
            return n == s ? porPosicao({"BANZO", "DIAG1", "DIAG2"}, {})
                          : porPosicao({}, {"BANZO", "BANZO", "DIAG1", "DIAG2"});
        if (v == 3)
            return n == s ? porPosicao({"BANZO", "MONTANTE", "DIAG1", "DIAG2"}, {})
                          : porPosicao({}, {"BANZO", "BANZO", "MONTANTE", "DIAG1", "DIAG2"});
        if (v == 4) return slot == 0 ? "DIAG1" : slot == 1 ? "DIAG2" : "-";
        if (v == 5)
            return n == s ? porPosicao({"BANZO", "DIAG1"}, {}) : porPosicao({}, {"BANZO", "BANZO", "DIAG1"});
        return "-";
    }
    case 3: return slot == 0 ? "VIGA" : v == 2 ? "APOIO" : "PILAR";
    case 6:
    case 7:
    case 10:
    case 50: return slot == 0 ? "VIGA" : "PILAR";
    case 11:
    case 41: {
        const int m = 1 + std::popcount(static_cast<unsigned>(v) & 14u);
        return n == m ? porPosicao({"BANZO", "MONTANTE", "DIAG1", "DIAG2"}, {})
                      : porPosicao({}, {"BANZO", "BANZO", "MONTANTE", "DIAG1", "DIAG2"});
    }
    // Slot 1 is a second beam only in variant 3; in the other variants it is the column, like the
    // slots after it.
    case 13: return slot == 0 ? "VIGA1" : slot == 1 && v == 3 ? "VIGA2" : "PILAR";
    case 21:
    case 22:
    case 23: return "PILAR";
    case 51: return slot == 0 ? "VIGA" : "APOIO";
    default: return "-";
    }
}

} // namespace

// Both function pointers point into the library, so they are cleared as it is released. Each early
// return below leaves them null, which the callers test: CalcularLigacoes then skips the call and
// VerificarPerfis accepts every profile.
void CModelo::CarregarModuloLigacoes() {
    ModuloLigacoes.Liberar();
    pfCalcularLig = nullptr;
    Geometria.Ligacoes.pfNomesPerfisDaLig = nullptr;

    const std::string semChave = "RegKey não encontrada";
    // The "\x01" default tells a missing entry from one that exists but is empty. Only the missing
    // one leads to the folder beside the program.
    const std::string caminho = plat::LerRegistro(ChaveRegistro, ValorRegistro, "\x01");
    std::string pasta = caminho == "\x01" ? semChave : PastaDoCaminho(caminho);
    // Nothing writes the registry entry on a new installation: without one, the library built
    // beside the program serves.
    if (pasta == semChave) {
        const std::string aoLado = plat::PastaPrograma() + PastaAoLadoDoPrograma + "/";
        if (plat::PastaExiste(aoLado)) pasta = aoLado;
    }
    if (Mensagem) Mensagem(pasta);

    if (pasta != semChave && !pasta.empty() && plat::PastaExiste(pasta)) {
        const std::string programa = plat::ResolverPrograma(NomePrograma, pasta);
        const plat::VersaoArquivo v = plat::LerVersaoArquivo(programa.empty() ? pasta + "quelmarlig" : programa);
        // The major number decides first and the minor only on a tie: with the 4.2 named in the
        // message, 4.1 is refused and 5.0 passes. Returning here leaves the library unloaded.
        if (v.Maior < VersaoMinimaMaior || (v.Maior == VersaoMinimaMaior && v.Menor < VersaoMinimaMenor)) {
            plat::Ui().MostrarMensagem(
                "Esta versão do BW_Quelmar3D é compatível com versões iguais ou superiores a 4.2 do BW_QuelmarLIG, "
                "\natualize o seu BW_QuelmarLIG através do menu 'Ajuda->Verificar Atualizações'.");
            return;
        }
        if (!plat::ResolverBiblioteca(NomeBiblioteca, pasta).empty()) ModuloLigacoes.Carregar(NomeBiblioteca, pasta);
    }
    // One test for all the ways to get here without a library: no usable folder, no library file
    // in it, or a load that failed.
    if (!ModuloLigacoes.Carregada()) {
        if (Mensagem) Mensagem("Não foi possível carregar a integração com QuelmarLIG.");
        return;
    }
    // The compiler cannot check this cast, so FuncaoCalcularLig must match the signature the
    // library exports.
    pfCalcularLig = reinterpret_cast<FuncaoCalcularLig>(ModuloLigacoes.Simbolo(NomeCalcularLig));
    if (!pfCalcularLig) {
        plat::Ui().MostrarMensagem("Não foi possível carregar a função CalcularLig.");
        return;
    }
    // Missing this function is reported but does not undo the load: pfCalcularLig stays set and
    // calculation goes on without the profile check.
    Geometria.Ligacoes.pfNomesPerfisDaLig =
        reinterpret_cast<FuncaoNomesPerfisDaLig>(ModuloLigacoes.Simbolo(NomeNomesPerfisDaLig));
    if (!Geometria.Ligacoes.pfNomesPerfisDaLig)
        plat::Ui().MostrarMensagem("Não foi possível carregar a função NomesPerfisDaLig.");
}

// Passes the model's present number of combinations to the selected connections. CalcularLigacoes
// runs it before EsforcosLigacao fills the forces by combination index.
void CModelo::AjustarHipoteses() {
    const int n = NumeroCombinacoes();
    for (CEntidade* e : Geometria.Ligacoes)
        if (e->Selecionado) static_cast<CLigacao*>(e)->Registro.AjustarHipoteses(n);
}

// Works one combination at a time: the bars' forces for c are read first, then the connection is
// filled for the same c, so the two calls must stay in this order.
void CModelo::EsforcosLigacao(int posicao, const std::string& baseResultados) {
    CLigacao* l = Geometria.Ligacoes.Ligacao(posicao);
    if (!l) return;
    CModeloResultados resultados(*this, baseResultados);
    for (int c = 0; c < NumeroCombinacoes(); ++c) {
        resultados.LerEsforcosBarras(c);
        l->PreencherEsforcos(c);
    }
}

// Stops at the first bar whose profile is refused, with a message that numbers the connection from
// 1. A position without a connection gives false and no message.
bool CListaLigacoes::VerificarPerfis(int posicao) {
    CLigacao* l = Ligacao(posicao);
    if (!l) return false;
    plat::ListaTextos nomes;
    // Without the library's list every profile passes, as with an empty list.
    if (pfNomesPerfisDaLig) {
        // Context and callback live on this stack frame, so they are valid only during the call;
        // the names end up in `nomes`.
        S_ListaTextosBiblioteca lista{&nomes, &AdicionarLinha};
        pfNomesPerfisDaLig(l->Registro.Tipo, &lista);
    }
    for (int k = 0; k < l->NumeroBarras(); ++k) {
        const std::string papel = Papel(*l, k);
        if (papel == "-" || nomes.Count() == 0) continue;
        const std::string_view perfil = NomePerfil(*l->Barras[k]);
        const std::size_t branco = perfil.find(' ');
        // The family is the text before the first blank: "W 200" gives "W". A name without a blank
        // gives an empty family, not the whole name.
        const std::string familia = branco == std::string_view::npos ? "" : std::string(perfil.substr(0, branco));
        bool aceito = false;
        for (int i = 0; i < nomes.Count() && !aceito; ++i) {
            if (!plat::IguaisSemCaixa(nomes[i], papel)) continue;
            // The list is read as blocks, a role name followed by its accepted families up to "-".
            // With PILAR, HP, -, VIGA, W, - a VIGA of family W passes and one of family HP does
            // not. If a role has several blocks, the outer loop goes on to the next.
            for (int j = i; j < nomes.Count() && nomes[j] != "-"; ++j)
                if (plat::IguaisSemCaixa(nomes[j], familia)) aceito = true;
        }
        if (!aceito) {
            plat::Ui().MostrarMensagem("Ligação " + std::to_string(posicao + 1) +
                                       ": Perfil inválido para o tipo de ligação selecionada.");
            return false;
        }
    }
    return true;
}

// Returns 1 on every path, so a failure shows only through Mensagem. `registros` and `ligacoes`
// run in parallel, and that index also ties together the file's records, `itens` and `razoes`. The
// pointers belong to the model's list, which must not lose connections before the results are
// stored.
int CModelo::CalcularLigacoes(int, const std::string& baseResultados) {
    std::vector<EST_ligacao*> registros;
    std::vector<CLigacao*> ligacoes;
    const std::string caminho = plat::PastaTrabalho() + ArquivoTroca;
    AjustarHipoteses();
    CListaLigacoes& lista = Geometria.Ligacoes;
    for (int i = 0; i < lista.Count(); ++i) {
        CLigacao* l = lista.Ligacao(i);
        if (!l->Selecionado) continue;
        plat::ListaTextos& d = l->Registro.Dados;
        EST_ligacao::DefinirValor(d, "UC", std::to_string(UnidadeComprimentoAtual));
        EST_ligacao::DefinirValor(d, "UF", std::to_string(UnidadeForcaAtual));
        EST_ligacao::DefinirValor(d, "CasasDecimais", std::to_string(GetCasasDecimais()));
        EST_ligacao::DefinirValor(d, "obra", TextoCampo(Obra, sizeof Obra));
        EST_ligacao::DefinirValor(d, "cliente", TextoCampo(Cliente, sizeof Cliente));
        // Numero counts from 0 and the printed number from 1, so connection 0 is " LIG1".
        EST_ligacao::DefinirValor(d, "trabalho",
                                  TextoCampo(Trabalho, sizeof Trabalho) + " LIG" + std::to_string(l->Numero + 1));
        EST_ligacao::DefinirValor(d, "responsavel", TextoCampo(Responsavel, sizeof Responsavel));
        if (l->Registro.Acos.empty()) l->Registro.MontarAcos();
        // A refused profile leaves out this connection only; the others are still calculated.
        if (!lista.VerificarPerfis(i)) continue;
        EsforcosLigacao(i, baseResultados);
        l->DadosTipo();
        registros.push_back(&l->Registro);
        ligacoes.push_back(l);
    }

    if (!EST_ligacao::Gravar(registros, caminho)) {
        // The library would compute from a file that is not whole.
        plat::ApagarArquivo(caminho);
        if (Mensagem) Mensagem("Não foi possível gravar o arquivo " + caminho + ".");
        return 1;
    }

    // The library writes its results into these records and the file.
    std::vector<S_LigacaoBiblioteca> itens(registros.size());
    // Each inner vector is filled completely before its data() goes into `itens`. Growing one
    // afterwards would leave the library writing through a stale pointer.
    std::vector<std::vector<float>> razoes(registros.size());
    for (std::size_t i = 0; i < registros.size(); ++i) {
        const EST_ligacao& r = *registros[i];
        for (const EST_hipotese& h : r.Hipoteses)
            razoes[i].push_back(h.Razao);
        itens[i] = {r.Tipo, r.Estado, r.Opcao, r.Variante, r.Razao, static_cast<std::int32_t>(razoes[i].size()),
                    razoes[i].data()};
    }
    S_ListaLigacoesBiblioteca pedido{static_cast<std::int32_t>(itens.size()), itens.data()};
    std::int32_t rascunho = 0;
    // Without the library the call is skipped, and the file just written is read back with the
    // state and ratios unchanged.
    if (pfCalcularLig) pfCalcularLig(&pedido, ModoCalcular, ContextoGlobal().JanelaHost, &rascunho);

    std::vector<int> semSecao;
    if (!EST_ligacao::Ler(registros, caminho, &semSecao)) {
        if (Mensagem)
            Mensagem("Não foi possível ler o arquivo " + caminho +
                     " após o cálculo das ligações. Os dados das ligações não foram alterados.");
        return 1;
    }
    for (std::size_t i = 0; i < registros.size(); ++i) {
        if (std::find(semSecao.begin(), semSecao.end(), static_cast<int>(i)) != semSecao.end()) {
            if (Mensagem)
                Mensagem("O arquivo " + caminho + " não trouxe a ligação " + std::to_string(ligacoes[i]->Numero + 1) +
                         ". Os dados dela não foram alterados.");
            continue;
        }
        EST_ligacao& r = *registros[i];
        // State and ratios come from the structures passed to the library, not from the file. They
        // are stored after the read, so they replace whatever it put in these fields.
        r.Estado = itens[i].Estado;
        r.Razao = itens[i].Razao;
        for (std::size_t h = 0; h < r.Hipoteses.size(); ++h)
            r.Hipoteses[h].Razao = razoes[i][h];
    }
    return 1;
}

// The result tells only whether the last destination worked, so callers need `falhas` for the
// rest. Failed nodes are appended to it without clearing it first.
bool CModelo::CopiarLigacao(int origem, const std::vector<CPonto*>& destinos, std::vector<CPonto*>& falhas) {
    CListaLigacoes& lista = Geometria.Ligacoes;
    const CLigacao* fonte = lista.Ligacao(origem);
    if (!fonte) {
        falhas.insert(falhas.end(), destinos.begin(), destinos.end());
        return destinos.empty();
    }
    const int n = fonte->NumeroBarras();
    std::vector<Vetor3> direcoes;
    for (int j = 0; j < n; ++j)
        direcoes.push_back(DirecaoDe(*fonte->Barras[j], fonte->NoCentral));

    bool ultima = true;
    for (CPonto* g : destinos) {
        auto copia = std::make_unique<CLigacao>();
        copia->DefinirTipo(fonte->Registro.Tipo);
        copia->Registro.Variante = fonte->Registro.Variante;
        CLinha* atribuidas[CLigacao::MaximoBarras] = {};

        int candidatos = 0;
        for (CEntidade* e : Geometria.Barras) {
            auto* b = static_cast<CLinha*>(e);
            // Skipped bars do not use up one of the ten places counted below.
            if (b->Tipo == 10 || !TocaNo(*b, g)) continue;
            // Ten bars at most take part: the first ten in bar-list order.
            if (++candidatos > CLigacao::MaximoBarras) break;
            const Vetor3 d = DirecaoDe(*b, g);
            double melhor = SenGraus(25);
            int melhorSlot = -1;
            bool posta = false;
            for (int j = 0; j < n; ++j) {
                // The sine ignores which way a bar points: 180 degrees apart counts as aligned.
                // Two collinear bars therefore both fit two collinear slots; the first takes slot
                // 0, and the second finds it taken and goes on to slot 1.
                const double seno = std::fabs(std::sin(Angulo(d, direcoes[j])));
                if (seno < SenGraus(5)) {
                    if (!atribuidas[j]) {
                        atribuidas[j] = b;
                        posta = true;
                        break;
                    }
                    continue;
                }
                // Between 5 and 25 degrees a slot is only a candidate and the smallest sine wins:
                // at 12 degrees (0.208) from one slot and 20 (0.342) from another, the first is
                // kept. It is used only if no free slot within 5 degrees turns up.
                if (seno < melhor) {
                    melhor = seno;
                    melhorSlot = j;
                }
            }
            if (!posta && melhorSlot >= 0) atribuidas[melhorSlot] = b;
        }

        bool ok = true;
        // Every slot of the source needs a bar; a single empty one rejects the destination.
        for (int j = 0; j < n; ++j) {
            copia->Barras[j] = atribuidas[j];
            if (!atribuidas[j]) ok = false;
        }
        if (ok) {
            copia->NoCentral = g;
            // A node holds one connection at most, so the source's own node fails here, and so
            // does a node listed twice, the second time.
            for (CEntidade* e : lista)
                if (static_cast<CLigacao*>(e)->NoCentral == g) ok = false;
            if (ok) ok = copia->Validar(true);
        }
        if (ok) {
            for (const std::string& linha : fonte->Registro.Dados.Linhas())
                copia->Registro.Dados.Add(linha);
            // Ownership passes to the list here; a rejected copy is freed by its unique_ptr at the
            // end of the turn.
            lista.Adicionar(copia.release());
        } else {
            falhas.push_back(g);
        }
        ultima = ok;
    }
    return ultima;
}
