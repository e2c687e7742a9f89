#pragma once
// Input pump of the command interpreter. Every user input meant for the interpreter (a line of
// the command line, Esc, a button or menu text, a mouse press, release or move on the drawing
// box) goes into one FIFO. A blocking prompt waits by handling exactly one input per turn, and
// only when the FIFO is empty does it let the window system deliver events (which may add
// inputs). So inputs typed ahead are never swallowed by a prompt that has its answer already:
// each one is handled after the previous one has run its course.
//
// The owner of the inputs (the main window, or a test harness standing in for it) binds the
// processor that turns an input into interpreter calls. Tests fill the FIFO with a script and
// bind a dry hook, called when a prompt waits and the script is used up.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace plat {

// Sources of a command text, as the interpreter tells them apart.
enum OrigemComando : int {
    OrigemInterna = 0, // the interpreter or the program itself
    OrigemMouse = 1,   // texts made from the drawing box's mouse events
    OrigemTeclado = 2, // command line, buttons, menus, macros, queued texts
};

enum class TipoEntrada {
    Texto,      // a command text: a typed line, a macro line, a text for the interpreter
    Esc,        // Esc in the command line
    Botao,      // a button or menu item with its command text
    Pressionar, // a mouse button pressed on the drawing box at (X, Y)
    Soltar,     // a mouse button released at (X, Y)
    Mover,      // the pointer moved to (X, Y)
    Tarefa,     // work to run in its turn among the inputs (Tarefa)
};

enum class BotaoEntrada { Nenhum, Esquerdo, Direito, Meio };

// One input, in the words of the window that produced it.
struct Entrada {
    TipoEntrada Tipo = TipoEntrada::Texto;
    std::string Texto;
    int Origem = OrigemTeclado;
    BotaoEntrada Botao = BotaoEntrada::Nenhum;
    int X = 0, Y = 0;
    std::function<void()> Tarefa;

    static Entrada ComandoTexto(std::string texto, int origem = OrigemTeclado) {
        Entrada e;
        e.Texto = std::move(texto);
        e.Origem = origem;
        return e;
    }
    static Entrada Mouse(TipoEntrada tipo, BotaoEntrada botao, int x, int y) {
        Entrada e;
        e.Tipo = tipo;
        e.Origem = OrigemMouse;
        e.Botao = botao;
        e.X = x;
        e.Y = y;
        return e;
    }
};

class FilaEntrada {
public:
    using Processador = std::function<void(const Entrada&)>;
    // Called by a wait turn that finds the FIFO empty, in place of the window system.
    using FuncaoSeca = std::function<void(FilaEntrada&)>;

    // To the back of the FIFO; nothing runs.
    void Adicionar(Entrada entrada);
    // To the back of the FIFO, then, unless an input is being handled or a prompt waits
    // (which will come to it), every queued input is handled at once. Window event handlers
    // use this.
    void Enviar(Entrada entrada);
    // Handles the queued inputs in order until the FIFO is empty. An exception from the
    // processor empties the FIFO (what was typed after a failed command must not run as
    // commands of its own) and goes on to the caller.
    void Esvaziar();
    // One turn of a waiting prompt: the first queued input is handled; with none queued, the
    // dry hook is called when bound, else the window system delivers its pending events
    // (waiting for one when there is none). Without a dry hook and without an application
    // object nothing could ever arrive: that is a programming error (std::logic_error).
    void ProcessarUma();

    bool Vazia() const { return fila_.empty(); }
    std::size_t Tamanho() const { return fila_.size(); }
    const std::deque<Entrada>& Pendentes() const { return fila_; }
    void Limpar() { fila_.clear(); }
    // An input is being handled or a prompt waits somewhere below on the stack.
    bool Ocupada() const { return profundidade_ > 0; }

    void DefinirProcessador(Processador processador) { processador_ = std::move(processador); }
    void DefinirFuncaoSeca(FuncaoSeca funcao) { seca_ = std::move(funcao); }
    const Processador& ProcessadorAtual() const { return processador_; }

private:
    void Processar(const Entrada& entrada);

    std::deque<Entrada> fila_;
    Processador processador_;
    FuncaoSeca seca_;
    int profundidade_ = 0;
};

// The process's one input FIFO (user-interface thread only).
FilaEntrada& Entradas();

} // namespace plat
