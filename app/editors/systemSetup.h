#pragma once

#include <QDialog>
#include <vector>

#include "Dict.h"
#include "User.h"
#include "domain/TCompany.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The settings window: a bar of category buttons on the left switches between five pages:
// users, system settings, suppliers, clients and the dictionary. The user, company and
// dictionary pages store their records at once through their editors; the system settings
// page writes its keys when the window is closed with OK.
class TfmResources : public QDialog {
  Q_OBJECT
 public:
  // The pages, as SelectPage and ShowSetupPage number them.
  enum Page { pgUsers = 1, pgSystem = 2, pgSuppliers = 3, pgClients = 4, pgDictionary = 5 };

  explicit TfmResources(QWidget* owner = nullptr);

  bool LoadAll();
  // Any number other than 1 to 5 selects the users page.
  void SelectPage(int page);
  int CurrentPage() const { return m_Page; }

  void LoadDictCategories();
  void LoadDictEntries();
  void LoadUsers();
  void LoadSuppliers();
  void LoadClients();
  void LoadSettings();
  // False, with the reason shown, when a setting could not be stored.
  bool SaveSettings();

  QTreeWidget* resTreeCategoryButton;
  QAction* acUserManager;
  QAction* acSystemSetup;
  QAction* acSupply;
  QAction* acClient;
  QAction* acDictManagement;
  QPushButton* okButton;
  QPushButton* cancelButton;
  QPushButton* refreshButton;

  QWidget* userManagementPanel;
  QTreeWidget* usersListView;
  QPushButton* addUserButton;
  QPushButton* removeUserButton;
  QPushButton* userPropertyButton;
  QLabel* lblUserNote;

  QWidget* systemSetupPanel;
  QLabel* lblFloatDigtal;
  QLineEdit* edtFloatDigtal;
  QLabel* lblGoodsSNRuler;
  QLineEdit* goodsSNRulerEdit;
  QLabel* lblGoodsSNSample;
  QLabel* lblDocRuler;
  QLineEdit* docRulerEdit;
  QLabel* lblDocSample;
  QLabel* lblRuleWarning;
  QGroupBox* accessBackupSetupPanel;
  QLabel* lblAutoBackupDays;
  QLineEdit* edtAutoBackupDays;
  QLabel* lblAutoBackupUnit;

  QWidget* supplyPanel;
  QTreeWidget* SupplyListView;
  QPushButton* SupplyAddButton;
  QPushButton* SupplyRemoveButton;
  QPushButton* SupplyPropertyButton;

  QWidget* clientPanel;
  QTreeWidget* ClientListView;
  QPushButton* ClientAddButton;
  QPushButton* ClientRemoveButton;
  QPushButton* ClientPropetyButton;

  QWidget* dictManagementPanel;
  QListWidget* dictCategoryListBox;
  QTreeWidget* dictDetailListview;
  QPushButton* sbtnAddDict;
  QPushButton* sbtnModifyDict;
  QPushButton* sbtnDelDict;
  QPushButton* sbtnUpItem;
  QPushButton* sbtnDownItem;
  QLabel* lblDictNote;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateCategoryBar();
  QWidget* CreateUsersPanel();
  QWidget* CreateSystemPanel();
  QWidget* CreateCompanyPanel(const char* panelName, const char* listName, QTreeWidget*& list,
                              const char* addName, QPushButton*& add, const char* removeName,
                              QPushButton*& remove, const char* propertyName,
                              QPushButton*& property);
  QWidget* CreateDictPanel();
  QPushButton* AddButton(QWidget* parent, const char* name, const char* text, int x, int y);

  void CategoryButtonClick();
  void dictCategoryListBoxClick();
  void sbtnAddDictClick();
  void sbtnDelDictClick();
  void sbtnModifyDictClick();
  void sbtnUpItemClick();
  void sbtnDownItemClick();
  void MoveDictItem(int step);
  void supplyAddButtonClick();
  void supplyRemoveButtonClick();
  void supplyPropertyButtonClick();
  void ClientAddButtonClick();
  void ClientRemoveButtonClick();
  void ClientPropertyButtonClick();
  void addUserButtonClick();
  void removeUserButtonClick();
  void userPropertyButtonClick();
  void goodsSNRulerEditExit();
  void docRulerEditExit();
  void okButtonClick();
  void cancelButtonClick();
  void refreshButtonClick();

  // The company pages differ only in their kind, list and question.
  struct CompanyPage {
    int type;
    QTreeWidget* list;
    std::vector<TCOMPANY_ITEM>* items;
    int removeQuestion;
  };
  CompanyPage Suppliers();
  CompanyPage Clients();
  void LoadCompanies(const CompanyPage& page);
  void AddCompany(const CompanyPage& page);
  void EditCompany(const CompanyPage& page);
  void RemoveCompany(const CompanyPage& page);
  // After the editor stored companies: both lists again, the company's row selected.
  void ShowStoredCompany(const CompanyPage& page, int id);
  void ShowStoredEntry(int id);
  int DictCategoryValue(std::string* word = nullptr) const;

  unsigned char m_Page = 0;
  std::vector<QUOR::Dict> m_Categories;
  std::vector<QUOR::Dict> m_Entries;
  std::vector<QUOR::User> m_Users;
  std::vector<TCOMPANY_ITEM> m_Suppliers;
  std::vector<TCOMPANY_ITEM> m_Clients;
  std::vector<QWidget*> m_Panels;
};

// Makes the settings window, fills its pages, opens it on the page (1 users, 2 system
// settings, 3 suppliers, 4 clients, 5 dictionary), shows it modally and frees it.
void ShowSetupPage(QWidget* owner, int page);
