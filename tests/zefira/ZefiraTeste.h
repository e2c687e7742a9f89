#pragma once
// Shared set-up of the wizard tests: the application object, the scripted UI and small
// helpers that drive the form by its components' names, as a user would.
#include "platform/AplicacaoTeste.h"
#include "S_DadosRedad.h"
#include "Texto.h"
#include "TextoQt.h"
#include "UiRoteiro.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace zefira_teste {

inline QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}
inline std::string A(const QString& s) {
    return plat::QStringParaAnsi(s);
}

template <class T = QWidget> T* Filho(QObject& raiz, const char* nome) {
    return raiz.findChild<T*>(QString::fromLatin1(nome));
}

inline void Digitar(QObject& f, const char* edit, std::string_view texto) {
    Filho<QLineEdit>(f, edit)->setText(Q(texto));
}

inline void Clicar(QObject& f, const char* botao) {
    Filho<QAbstractButton>(f, botao)->click();
}

inline int Pagina(QObject& f) {
    return Filho<QTabWidget>(f, "PageControl1")->currentIndex();
}

// A record as the editor hands it over: all zero, type free, unit names, no report file.
inline S_DadosRedad RegistroEditor() {
    S_DadosRedad d;
    std::memset(&d, 0, sizeof d);
    d.TipoEdificacao = -1;
    std::strcpy(d.TextoUnidadeComprimento, "m");
    std::strcpy(d.TextoUnidadeForca, "kgf");
    return d;
}

// Installs a scripted UI for one test and restores the default after it.
struct RoteiroUi {
    plat::UiRoteiro ui;
    RoteiroUi() { plat::DefinirUi(&ui); }
    ~RoteiroUi() { plat::DefinirUi(nullptr); }
    std::vector<std::string> Mensagens() const {
        std::vector<std::string> r;
        for (const auto& t : ui.Mostrados())
            if (t.tipo == plat::TipoTexto::Mensagem) r.push_back(t.texto);
        return r;
    }
    std::vector<std::string> Titulos() const {
        std::vector<std::string> r;
        for (const auto& t : ui.Mostrados())
            if (t.tipo == plat::TipoTexto::Mensagem) r.push_back(t.titulo);
        return r;
    }
};

// The wind library as its caller loads it.
using FuncRegistro = std::int32_t (*)(S_DadosRedad*);
using FuncRegistroModo = std::int32_t (*)(S_DadosRedad*, std::int32_t);

// The library is loaded once for the whole program, as the editor does.
struct Biblioteca {
    void* handle = nullptr;
    FuncRegistro Zefira = nullptr, Zefira1 = nullptr;
    FuncRegistroModo ZefiraEx = nullptr, ZefiraEx1 = nullptr;
    Biblioteca() {
        handle = dlopen(QM_BIN_DIR "/zefira/zefira.so", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        Zefira = reinterpret_cast<FuncRegistro>(dlsym(handle, "Zefira"));
        Zefira1 = reinterpret_cast<FuncRegistro>(dlsym(handle, "Zefira1"));
        ZefiraEx = reinterpret_cast<FuncRegistroModo>(dlsym(handle, "ZefiraEx"));
        ZefiraEx1 = reinterpret_cast<FuncRegistroModo>(dlsym(handle, "ZefiraEx1"));
    }
};

inline Biblioteca& Lib() {
    static Biblioteca lib;
    return lib;
}

// Fills the dimensions of a two-slope shed and walks every page with Next to Concluir.
inline int PreencherEConcluir(QDialog& f, int opcaoS1 = 1) {
    Digitar(f, "txtDimA", "30");
    Digitar(f, "txtDimB", "10");
    Digitar(f, "txtDimH", "4");
    Digitar(f, "txtDimTeta", "10");
    Digitar(f, "txtDimP", "5");
    for (int i = 0; i < 12 && f.result() != plat::IDOK; ++i) {
        if (Pagina(f) == 1) Digitar(f, "txtV0", "40");
        if (Pagina(f) == 2) Clicar(f, ("RadioButton" + std::to_string(opcaoS1)).c_str());
        if (Pagina(f) == 8) Clicar(f, "RadioButton18");
        Clicar(f, "butProximo");
    }
    return f.result();
}

} // namespace zefira_teste
