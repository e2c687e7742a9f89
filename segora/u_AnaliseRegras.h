#pragma once
// The rules of the analysis options and combinations dialog, without a window: what the
// dialog reads from the host model, the state its controls show, what every button and edit
// does, and what it writes back. The window (u_Analise) only binds its widgets to this state;
// tests drive it directly through the host's operation service.
#include "Hipotese.h"
#include "OperacoesHost.h"

#include <string>
#include <string_view>
#include <vector>

struct S_OpcoesModelo;

namespace segora {

// One state row: the check box and the three factor edits.
struct LinhaEstado {
    std::string Nome;
    bool Marcado = false;
    bool Habilitado = false;  // the check box
    bool EditsAtivos = false; // the three edits
    std::string Gama, Psi0, Psi12;
};

class CRegrasAnalise {
public:
    // Column of a factor edit in a row.
    enum Coluna { ColunaGama = 0, ColunaPsi0 = 1, ColunaPsi12 = 2 };
    static constexpr const char* TituloAvisos = "Análise 3D";
    static constexpr const char* ItemNenhum = "Nenhum";
    static constexpr const char* BibliotecaFavoritos = "pradelim.DLL";

    CRegrasAnalise();

    void DefinirHost(OperacaoHost host) { host_ = host; }
    void DefinirNomeBase(std::string nome) { NomeBase = std::move(nome); }

    // ---- data ----
    std::vector<Hipotese> Combinacoes; // after confirmation also the generated copies, at the end
    Hipotese HipoteseEdicao;           // the buffer the rows show
    int HipoteseAtual = -1;            // position in Combinacoes, -1 for none
    std::vector<std::string> NomesEstados;
    int NumLinhas = -1;
    std::string NomeBase;
    std::vector<std::string> CombinacoesTravamento;
    int NumVigasMistas = 0;
    bool CopiasGeradas = false;
    bool SegundaOrdemHabilitada = true;
    std::string FormatoFator = "0.0##";
    // 2 while the dialog is open, 1 once confirmed.
    int Tag = 0;

    // ---- what the controls show ----
    // The combination list (with second-order marks; the plain list mirrors it).
    std::vector<std::string> Itens;
    std::vector<bool> Marcas;
    int ItemSelecionado = -1;
    bool ListaComMarcas = true; // the marked list is shown, else the plain one
    std::vector<LinhaEstado> Linhas;
    bool SegundaOrdem = false; // "Habilitar execução da análise de 2° ordem"
    bool ApenasCabos = false;  // "Avaliar apenas efeitos dos elementos de tipo Cabo"
    bool ApenasCabosHabilitado = false;
    bool AplicarFator = false;            // "Aplicar:"
    bool OpcoesCiclosHabilitadas = false; // cycles, tolerance, factor and "Aplicar:"
    int Ciclos = 10;                      // the up-down's position, 1 to 1000
    std::string TextoTolerancia = "0.01";
    std::string TextoFator = "0.8";
    std::vector<std::string> ItensTemperatura; // the states and "Nenhum"
    bool TemperaturaHabilitada = false;
    int ItemTemperatura = -1;
    // A row whose γ edit should take the focus (-1: none); the fator edit's focus request.
    int FocoGama = -1;
    bool FocoFator = false;

    // ---- operations ----
    void CarregarCombinacoes();
    void SalvarCombinacoes();
    // The list's selection changed to `item` (-1 none): the combination becomes current.
    void Selecionar(int item);
    void AtualizarOpcoes();
    void SincronizarListaCombinacoes();
    void MostrarFatores();
    void TransferirFatoresParaLinhas();
    void TransferirFatoresDasLinhas();
    // A row's check box clicked; a factor edit left with its text.
    void MarcarEstado(int linha, bool marcado);
    void DefinirFator(int linha, Coluna coluna, std::string_view texto);
    void DefinirSegundaOrdem(bool ligado);
    void DefinirApenasCabos(bool ligado);
    void DefinirAplicarFator(bool ligado);
    // Typed text of the cycles edit: digits set the position, within 1 to 1000.
    void DefinirTextoCiclos(std::string_view texto);

    void Adicionar();
    void AtualizarCombinacao();
    void Excluir();
    // Asks for a new name of the selected combination.
    void Renomear();
    // The second-order mark of an item toggled (the item becomes the selected one).
    void MarcarSegundaOrdem(int item, bool marcado);
    // "&Envoltória": checks, writes into the host and sets Tag to 1; false leaves all as it was.
    bool Confirmar();
    // The message that refuses a factor shown for the current combination whose text is no
    // number ("1,5", "2..5"), naming the combination, the state and the factor; empty when
    // every one is a number.
    std::string RecusaFatores() const;
    // "Favoritos": saves, runs the host's combination generator and loads again.
    void Favoritos();

    bool CombinacaoDeTravamento(std::string_view nome);
    bool VerificarTravamento(int item);
    bool ExisteCombinacao(std::string_view nome) const;
    // Shortest text that reads back as the value: the picture, or more digits when the
    // picture would lose it.
    static std::string FormatarExato(float valor, std::string_view picture);

private:
    int Operacao(int indice, int codigo, void* buffer) const {
        return host_.Executar(indice, codigo, buffer);
    }
    S_Combinacao* RegistroHost(int indice) const;
    S_OpcoesModelo* Modelo() const;
    void Aviso(std::string_view texto) const;
    void LerTravamento();
    void CriarLinhas();

    OperacaoHost host_;
};

// A factor's text as a number: the whole text one number a float holds (blanks around it
// allowed); 0 for any other text, which the checks refuse before a factor is read.
float LerFator(std::string_view texto);

} // namespace segora
