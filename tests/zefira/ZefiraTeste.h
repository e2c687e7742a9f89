#pragma once
// Shared set-up of the wizard tests: the application object, the scripted UI and small
// helpers that drive the form by its components' names, as a user would.
#include "platform/AplicacaoTeste.h"
#include "S_DadosRedad.h"
#include "Texto.h"
#include "UiRoteiro.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstring>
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

} // namespace zefira_teste
