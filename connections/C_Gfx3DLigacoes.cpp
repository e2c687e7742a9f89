// The commands of the page "Ligações": placing a connection on a node and its bars, copying
// it to other nodes, deleting, designing through the connection-design library and listing.
#include "C_Gfx3DLigacoes.h"

#include <memory>
#include <string>
#include <vector>

#include "ArquivosAnalise.h"
#include "BibliotecaLigacoes.h"
#include "C_Gfx3D.h"
#include "C_Ligacao.h"
#include "ContextoGlobal.h"
#include "Texto.h"

namespace {

// Bits 0 to 10, all set: the type mask the prompts pass when they do not narrow the bars by type.
constexpr std::uint32_t TodasAsBarras = 2047;
// Bit 23 lies well above the eleven bits of TodasAsBarras, so it can be joined to a type mask
// without being taken for one of those types.
constexpr std::uint32_t SemVigasMistas = 1u << 23;

// One mask serves the beam prompts and the column prompts alike. Only the question's wording tells
// the user which is wanted, so a bar's role comes from the order in which it is picked.
std::uint32_t MascaraVigasPilares() {
    return CGfx3D::MascaraTipo(2) | CGfx3D::MascaraTipo(4) | CGfx3D::MascaraTipo(5) | CGfx3D::MascaraTipo(8) |
           SemVigasMistas;
}

void Iniciar(CGfx3D& vista) {
    // The handler keeps a reference to the view that stores it, so it must not be handed to
    // another view or outlive this one. The second argument is not used on this page.
    vista.ComandosPagina[CGfx3D::PaginaLigacoes] = [&vista](const std::string& texto, int) {
        return vista.ComandoLigacoes(texto);
    };
    // The result is not looked at here: ComandoLigacoes tests at each command whether the library
    // is there.
    vista.Modelo->CarregarModuloLigacoes();
}

// Runs the command's prompts for bars; the bars taken, or nothing when a prompt was cancelled.
class PedidoBarras {
public:
    explicit PedidoBarras(CGfx3D& v) : v_(v), g_(v.Modelo->Geometria) {}

    // Exactly one bar; it is marked and deselected at once. False when cancelled.
    bool Uma(std::string_view pergunta, std::uint32_t tipos, const char* repetir, CLinha*& barra) {
        for (;;) {
            // Cleared on every pass, so that a rejected pick of several bars does not count
            // towards the next one.
            g_.Barras.DefinirSelecao(false);
            v_.AtualizarTela();
            // A true result means the prompt was cancelled. Bars taken by earlier prompts stay in
            // the caller's vector, and the caller drops the whole command.
            if (v_.SelecionarEntidades(pergunta, EntradaComando::Barras, tipos)) return false;
            if (g_.Barras.ContarSelecionados() == 1) break;
            v_.EscreverMensagem(repetir);
        }
        barra = g_.Barras.Barra(g_.Barras.PrimeiroSelecionado());
        Tomar(barra);
        return true;
    }
    // One or two chord bars, in list order.
    bool Banzos(std::vector<CLinha*>& barras) {
        int n = 0;
        for (;;) {
            g_.Barras.DefinirSelecao(false);
            v_.AtualizarTela();
            if (v_.SelecionarEntidades("Definir banzo", EntradaComando::Barras, CGfx3D::MascaraTipo(3))) return false;
            n = g_.Barras.ContarSelecionados();
            // Picking nothing asks again without a message; only more than two bars brings one.
            if (n == 1 || n == 2) break;
            if (n > 2) v_.EscreverMensagem("Selecione no máximo duas linhas.");
        }
        std::vector<CLinha*> tomadas;
        for (CEntidade* e : g_.Barras)
            if (e->Selecionado) tomadas.push_back(static_cast<CLinha*>(e));
        // Appended in the order of the model's bar list, not in the order of clicking. One chord
        // or two therefore shifts the slot of every bar asked for afterwards.
        for (CLinha* b : tomadas) {
            Tomar(b);
            barras.push_back(b);
        }
        return true;
    }

private:
    static void Tomar(CLinha* b) {
        b->Marca = 3;
        b->Selecionado = false;
    }
    CGfx3D& v_;
    CGeometria& g_;
};

// The start of ERASE and LIG_DIM: the connections renumbered, nodes and bars picked, the
// connections' selection recomputed. -1 to go on, else the command's result.
int SelecionarLigacoes(CGfx3D& v, std::string_view pergunta) {
    CListaLigacoes& lista = v.Modelo->Geometria.Ligacoes;
    // Done before anything else because LIG_DIM's messages name connections by Numero.
    lista.Renumerar();
    if (lista.Count() == 0) {
        v.EscreverMensagem("O modelo não contém ligações.");
        return 0;
    }
    if (v.SelecionarEntidades(pergunta, EntradaComando::Nos | EntradaComando::Barras, TodasAsBarras)) return 1;
    // The user picks nodes and bars, not connections. This works out from them which connections
    // are selected, so it must come after the prompt and before any count of selected connections.
    lista.AtualizarSelecao();
    return -1;
}

} // namespace

void ligacoes::Ligar() {
    CGfx3D::InstalarLigacoes(&Iniciar);
}

int CGfx3D::ComandoLigacoes(const std::string& texto) {
    // Every command stops here without the library, which is why ComandoNovaLigacao can call
    // pfCalcularLig without testing the pointer again.
    if (!Modelo->ModuloLigacoes.Carregada() || !Modelo->pfCalcularLig) return 0;
    if (CursorAmpulheta()) {
        FinalizarComando();
        return 0;
    }
    const auto igual = [&texto](const char* nome) { return plat::IguaisSemCaixa(texto, nome); };
    if (igual("implig")) return ComandoListarLigacoes();
    if (igual("LIG_COPIAR_PROP")) return 1;
    // Called only by the branches that run an editing or design command. Listing returns before it
    // and so leaves UltimoComando and NomeComando as they were.
    const auto guardar = [&] {
        UltimoComando = texto;
        NomeComando = texto;
        Comando.Suspenso = 0;
    };
    if (igual("LIG_NL")) {
        guardar();
        return ComandoNovaLigacao();
    }
    if (igual("LIG_COPIAR")) {
        guardar();
        return ComandoCopiarLigacao();
    }
    if (igual("ERASE")) {
        guardar();
        return ComandoApagarLigacoes();
    }
    if (igual("LIG_DIM")) {
        guardar();
        return ComandoDimensionarLigacoes();
    }
    // 0 tells the caller that the text is none of this page's commands.
    return 0;
}

int CGfx3D::ComandoListarLigacoes() {
    const CListaLigacoes& lista = Modelo->Geometria.Ligacoes;
    // The heading shows the list index, so the first connection is number 0 here, while LIG_DIM's
    // messages show Numero + 1.
    for (int i = 0; i < lista.Count(); ++i) {
        EscreverMensagem("====LIGAÇÃO " + std::to_string(i) + "====");
        for (const std::string& linha : lista.Ligacao(i)->Registro.Dados.Linhas())
            EscreverMensagem(linha);
    }
    FinalizarComando();
    return 1;
}

int CGfx3D::ComandoNovaLigacao() {
    CGeometria& g = Modelo->Geometria;
    g.Barras.DefinirSelecao(false);
    g.Nos.DefinirSelecao(false);

    std::int32_t variante = 0;
    // With no connection given and ModoEscolher, the library only returns the chosen type and
    // writes the variant through the pointer. A negative type ends the command before anything is
    // created.
    const std::int32_t tipo =
        Modelo->pfCalcularLig(nullptr, BibliotecaLigacoes::ModoEscolher, ContextoGlobal().JanelaHost, &variante);
    if (tipo < 0) return 1;

    // Until it is validated and added, the new connection belongs to this command.
    auto ligacao = std::make_unique<CLigacao>();
    ligacao->DefinirTipo(tipo);

    CPonto* no = nullptr;
    for (;;) {
        g.Nos.DefinirSelecao(false);
        if (SelecionarEntidades("Selecione o nó da ligação", EntradaComando::Nos, TodasAsBarras)) return 1;
        if (g.Nos.ContarSelecionados() == 1) break;
        EscreverMensagem("Selecione apenas um único ponto.");
    }
    no = g.Nos.No(g.Nos.PrimeiroSelecionado());

    // Only a type that DefinirTipo left without a family is settled by its variant: 2 gives beam
    // to beam, 3 or 7 beam to column. With any other variant it stays undecided, and the switch
    // below asks for no bars.
    if (ligacao->Familia == FamiliaIndefinida) {
        if (variante == 2) ligacao->Familia = FamiliaVigaViga;
        else if (variante == 3 || variante == 7) ligacao->Familia = FamiliaVigaPilar;
    }
    ligacao->Registro.Variante = variante;

    PedidoBarras pedido(*this);
    std::vector<CLinha*> barras;
    const std::uint32_t vigas = MascaraVigasPilares();
    // The order of these calls is the order of the slots in the connection's Barras, so moving a
    // prompt changes which bar plays which part. In the conditions below, && keeps a prompt from
    // appearing when its case does not apply.
    const auto uma = [&](const char* pergunta, std::uint32_t tipos, const char* repetir) {
        CLinha* b = nullptr;
        if (!pedido.Uma(pergunta, tipos, repetir, b)) return false;
        barras.push_back(b);
        return true;
    };
    constexpr const char* UmaUnica = "Selecione apenas uma única linha.";
    constexpr const char* SoUma = "Selecione apenas uma linha.";
    const std::uint32_t trelica = MascaraTipo(3);
    switch (ligacao->Familia) {
    case FamiliaVigaPilar:
        if (!uma("Selecione a viga", vigas, UmaUnica)) return 1;
        // Type 13 with variant 3 gives beam, second beam, column in slots 0, 1 and 2; type 7 gives
        // beam, column, second column.
        if (tipo == 13 && variante == 3 && !uma("Selecione a segunda viga", vigas, UmaUnica)) return 1;
        if (!uma("Selecione o pilar", vigas, UmaUnica)) return 1;
        if (tipo == 7 && !uma("Selecione o segundo pilar", vigas, UmaUnica)) return 1;
        break;
    case FamiliaVigaViga:
        if (!uma("Selecione a viga apoiada", vigas, UmaUnica)) return 1;
        if (!uma("Selecione a viga de apoio", vigas, UmaUnica)) return 1;
        break;
    case FamiliaBasePilar:
        if (!uma("Selecione o pilar", vigas, UmaUnica)) return 1;
        break;
    case FamiliaNoTrelica:
        // For type 2 the variant is a plain number: 3 asks for chords, post and both diagonals, 4
        // for the two diagonals alone, 5 for chords and one diagonal.
        if (tipo == 2) {
            if (variante != 4 && !pedido.Banzos(barras)) return 1;
            if (variante == 3 && !uma("Definir montante", trelica, SoUma)) return 1;
            if (!uma("Definir diagonal 1", trelica, SoUma)) return 1;
            if (variante != 5 && !uma("Definir diagonal 2", trelica, SoUma)) return 1;
        } else {
            // For the other types the variant is a set of bits on top of the chords: 2 the post, 4
            // the first diagonal, 8 the second. Variant 6 (2 + 4) asks for chords, post and
            // diagonal 1; variant 14 asks for all.
            if (!pedido.Banzos(barras)) return 1;
            if ((variante & 2) && !uma("Definir montante", trelica, SoUma)) return 1;
            if ((variante & 4) && !uma("Definir diagonal 1", trelica, SoUma)) return 1;
            if ((variante & 8) && !uma("Definir diagonal 2", trelica, SoUma)) return 1;
        }
        break;
    default:
        // Undecided: nothing is asked and nothing is added.
        break;
    }

    g.Barras.DefinirSelecao(false);
    // Empty only when the family was undecided, since each other case takes at least one bar or
    // returns.
    if (!barras.empty()) {
        for (std::size_t i = 0; i < barras.size() && i < CLigacao::MaximoBarras; ++i)
            ligacao->Barras[i] = barras[i];
        ligacao->NoCentral = no;
        // Copied before validation, so that the failure branch goes by the family the prompts were
        // chosen for.
        const std::int8_t familia = ligacao->Familia;
        if (ligacao->Validar(true)) {
            // The snapshot comes after validation and before the list changes: a refused
            // connection leaves no undo step, and undo takes an accepted one away. release() then
            // passes ownership to the list; on the other paths the unique_ptr frees it.
            SalvarDesfazer();
            g.Ligacoes.Adicionar(ligacao.release());
        } else {
            if (familia == FamiliaVigaPilar) EscreverMensagem("Ligação inválida.");
            if (familia == FamiliaBasePilar) return 1;
        }
    }
    DefinirElastico(0, 0, 0);
    g.Nos.DefinirSelecao(false);
    AtualizarTela();
    return 1;
}

int CGfx3D::ComandoCopiarLigacao() {
    CGeometria& g = Modelo->Geometria;
    CListaLigacoes& lista = g.Ligacoes;
    lista.Renumerar();
    if (lista.Count() == 0) {
        EscreverMensagem("O modelo não contém ligações.");
        return 1;
    }
    CLigacao* fonte = nullptr;
    for (;;) {
        if (SelecionarEntidades("Selecione a ligação a ser copiada", EntradaComando::Nos | EntradaComando::Barras, 0))
            return 1;
        // The selection must be recomputed after each prompt, since the count below is of
        // connections, not of the nodes and bars picked.
        lista.AtualizarSelecao();
        const int n = lista.ContarSelecionados();
        if (n == 1) {
            fonte = lista.Ligacao(lista.PrimeiroSelecionado());
            break;
        }
        EscreverMensagem(n == 0 ? "Nenhuma entidade selecionada." : "Selecione apenas uma única ligação.");
        g.DefinirSelecao(false);
    }
    // The source's node stays selected: at least one more node makes a destination.
    for (;;) {
        if (SelecionarEntidades("Selecione o(s) ponto(s) de destino", EntradaComando::Nos, 0)) return 1;
        // At most one of the selected nodes is the source's own, so two or more guarantee a
        // destination once that one is filtered out below.
        if (g.Nos.ContarSelecionados() >= 2) break;
        EscreverMensagem("Nenhuma entidade selecionada.");
    }
    std::vector<CPonto*> destinos, falhas;
    for (CEntidade* e : g.Nos)
        if (e->Selecionado && e != fonte->NoCentral) destinos.push_back(static_cast<CPonto*>(e));
    // One command, one undo step: the snapshot before the copies lets undo take them away.
    if (!destinos.empty()) SalvarDesfazer();
    Modelo->CopiarLigacao(lista.IndexOf(fonte), destinos, falhas);
    // One failure names its point, 2 to 20 are listed, and more than 20 are only counted to keep
    // the message short. Points are shown from 1: Numero 4 reads as 5.
    if (falhas.size() == 1) {
        EscreverMensagem("A ligação não pôde ser copiada para o ponto " + std::to_string(falhas[0]->Numero + 1) + ".");
    } else if (falhas.size() > 20) {
        EscreverMensagem("A ligação não pôde ser copiada para " + std::to_string(falhas.size()) + " pontos.");
    } else if (!falhas.empty()) {
        std::string numeros;
        for (const CPonto* p : falhas)
            numeros += (numeros.empty() ? "" : ", ") + std::to_string(p->Numero + 1);
        EscreverMensagem("A ligação não pôde ser copiada para os pontos: " + numeros + ".");
    }
    g.Barras.DefinirSelecao(false);
    g.Nos.DefinirSelecao(false);
    AtualizarTela();
    return 1;
}

int CGfx3D::ComandoApagarLigacoes() {
    const int r = SelecionarLigacoes(*this, "Selecione nós e barras para apagar suas ligações.");
    if (r >= 0) return r;
    CListaLigacoes& lista = Modelo->Geometria.Ligacoes;
    // Counted before the deletion, because the message needs the number and the selected items are
    // gone afterwards. With nothing selected no undo step is saved.
    const int n = lista.ContarSelecionados();
    if (n == 0) {
        EscreverMensagem("Nenhuma entidade selecionada");
    } else {
        EscreverMensagem(std::to_string(n) + (n == 1 ? " entidade apagada" : " entidades apagadas"));
        SalvarDesfazer();
        lista.ExcluirSelecionados();
    }
    Modelo->Geometria.Barras.DefinirSelecao(false);
    Modelo->Geometria.Nos.DefinirSelecao(false);
    AtualizarTela();
    return 1;
}

int CGfx3D::ComandoDimensionarLigacoes() {
    const int r = SelecionarLigacoes(*this, "Selecione o nó e a barra que forma a ligação.");
    if (r >= 0) return r;
    CListaLigacoes& lista = Modelo->Geometria.Ligacoes;
    if (lista.ContarSelecionados() == 0) {
        EscreverMensagem("Nenhuma entidade selecionada");
        return 1;
    }
    SalvarDesfazer();
    // One inconsistent connection stops the calculation for all of them, but the loop goes on to
    // the end so that each is reported in one run. Validar is asked only of the selected ones.
    bool consistentes = true;
    for (CEntidade* e : lista) {
        auto* l = static_cast<CLigacao*>(e);
        if (!l->Selecionado || l->Validar(false)) continue;
        EscreverMensagem("Ligação " + std::to_string(l->Numero + 1) + " inconsistente.");
        consistentes = false;
    }
    if (consistentes) Modelo->CalcularLigacoes(2, PastaWorkSpaceVista() + ArquivosAnalise::NomeBase);
    Modelo->Geometria.Barras.DefinirSelecao(false);
    Modelo->Geometria.Nos.DefinirSelecao(false);
    return 1;
}
